#!/usr/bin/env bash
# Builds ポポラン for 64-bit Windows 10 and 11 with Debian's MinGW-w64: a static Qt built once
# from Debian's qt6-base source and kept in ~/.cache/kurun/, then the program (in
# build-windows-obj/) and a folder that runs from anywhere, a USB stick too:
#   build-windows/kurun/     kurun.exe (no DLLs needed), fonts\ (IPA Gothic and its licence),
#                            translations\ (Qt's own texts in Japanese), qt.conf, README.txt
#   build-windows/kurun-windows.zip   the same folder, zipped
# The help is built into kurun.exe. KURUN_JOBS: parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/qt-cross.sh
jobs="${KURUN_JOBS:-$(nproc)}"
kurun_apt_install fonts-ipafont-gothic qt6-translations-l10n python3
qt=$(kurun_windows_qt "$jobs")
echo "Qt for Windows: $qt"

obj=build-windows-obj
"$qt/bin/qt-cmake" -S . -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$obj" --target kurun --parallel "$jobs"

out=build-windows/kurun
rm -rf build-windows
mkdir -p "$out/fonts" "$out/translations"
cp "$obj/kurun.exe" "$out/"
x86_64-w64-mingw32-strip "$out/kurun.exe"
# The fonts unmodified, under their own names, with their licence (IPA Font License, 3.2).
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf "$out/fonts/"
kurun_ipa_license "$out/fonts/IPA_Font_License_Agreement_v1.0.txt"
cp /usr/share/qt6/translations/qtbase_ja.qm "$out/translations/"
# Qt looks for its translations beside the program.
printf '[Paths]\r\nPrefix=.\r\nTranslations=translations\r\n' >"$out/qt.conf"
sed 's/$/\r/' packaging/windows-README.txt >"$out/README.txt"
(cd build-windows && /usr/bin/python3 -m zipfile -c kurun-windows.zip kurun)
printf 'kurun.exe %s bytes; kurun-windows.zip %s bytes\n' "$(stat -c %s "$out/kurun.exe")" \
    "$(stat -c %s build-windows/kurun-windows.zip)"
