#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test ポポラン (only those missing).
set -euo pipefail
packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
    desktop-file-utils appstream lintian
    # Speech: Qt's text-to-speech through speech-dispatcher and espeak-ng's Japanese voice
    # (the CMake files of qt6-speech-dev look for Qt6QmlIntegration, in qt6-declarative-dev).
    qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin
    speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    # The teacher's record: Qt's SQL module with its SQLite driver, and print support (both in
    # qt6-base-dev's headers), SQLite's own headers for the settings the driver does not
    # offer; the tests turn its printed pages into pictures with pdftoppm.
    libqt6sql6-sqlite libsqlite3-dev poppler-utils
)
if [ "${KURUN_EXTRA_PACKAGES:-}" ]; then
    # shellcheck disable=SC2206
    packages+=(${KURUN_EXTRA_PACKAGES})
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
