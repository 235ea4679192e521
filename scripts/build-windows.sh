#!/usr/bin/env bash
# Builds ポポラン for 64-bit Windows 10 and 11 with Debian's MinGW-w64: a static Qt built once
# from Debian's qt6-base source and kept in ~/.cache/kurun/, then the program (in
# build-windows-obj/), a folder that runs from anywhere, a USB stick too, and an installer:
#   build-windows/kurun/     kurun.exe (no DLLs needed; its icon and version information),
#                            fonts\ (IPA Gothic and its licence), translations\ (Qt's own texts
#                            in Japanese), LICENSES\ (every notice of what kurun.exe carries),
#                            qt.conf, README.txt, PORTABLE.txt (settings stay in the folder)
#   build-windows/kurun-windows.zip   the same folder, zipped
#   build-windows/kurun.msi  the installer: per machine into Program Files\kurun, Start menu
#                            entry ポポラン, silent with /qn, CLASSFOLDER=... for a class folder
# The help is built into kurun.exe.
#   KURUN_JOBS          parallel jobs (default: the number of cores)
#   KURUN_QT_PREFIX     a static Qt for MinGW-w64 of your own to build with (the LGPL's relink)
#   KURUN_SIGN_PFX      a code-signing certificate with its key (PKCS#12) to sign kurun.exe and
#                       kurun.msi with; KURUN_SIGN_PASSWORD its password, KURUN_SIGN_TIMESTAMP
#                       a time-stamping server's URL (so the signature outlives the certificate)
#   KURUN_SIGN_TEST=1   sign with a throwaway self-signed certificate made here (CI: proves the
#                       step; Windows trusts it no more than no signature)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/qt-cross.sh
jobs="${KURUN_JOBS:-$(nproc)}"
kurun_apt_install fonts-ipafont-gothic qt6-translations-l10n python3 wixl msitools osslsigncode \
    openssl
if [ -n "${KURUN_QT_PREFIX:-}" ]; then
    kurun_windows_env
    qt=$KURUN_QT_PREFIX
else
    qt=$(kurun_windows_qt "$jobs")
fi
echo "Qt for Windows: $qt"
qtsrc=$(kurun_qt_source)

obj=build-windows-obj
notices="$obj/notices/LICENSES.txt"
mkdir -p "$obj/notices"
# The notices come from the link's map: the first build links with the program's licence alone.
[ -f "$notices" ] || cp packaging/copyright "$notices"
"$qt/bin/qt-cmake" -S . -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKURUN_LICENSES_FILE="$(realpath "$notices")" >/dev/null
cmake --build "$obj" --target kurun --parallel "$jobs"

out=build-windows/kurun
rm -rf build-windows
mkdir -p "$out/fonts" "$out/translations"
# The fonts unmodified, under their own names, with their licence (IPA Font License, 3.2).
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf "$out/fonts/"
kurun_ipa_license "$out/fonts/IPA_Font_License_Agreement_v1.0.txt"
dsc=$(find "$(dirname "$qtsrc")" -maxdepth 1 -name 'qt6-base_*.dsc' | sort | tail -1)
qtversion=$(sed -n 's/^Version: //p' "$dsc" 2>/dev/null | head -1)
/usr/bin/python3 tools/licenses.py --out "$out/LICENSES" --combined "$notices.new" \
    --qt-prefix "$qt" --qt-source "$qtsrc" --qt-debian-version "${qtversion:-unknown}" \
    --link "$obj/kurun.map" --build-dir "$obj" --program-copyright packaging/copyright \
    --font-license "$out/fonts/IPA_Font_License_Agreement_v1.0.txt"
if ! cmp -s "$notices.new" "$notices"; then
    mv "$notices.new" "$notices"
    cmake --build "$obj" --target kurun --parallel "$jobs"
fi
rm -f "$notices.new"
cp "$obj/kurun.exe" "$out/"
x86_64-w64-mingw32-strip "$out/kurun.exe"

# Signing: with the school's or the publisher's certificate, or a throwaway one to prove it.
sign() { :; }
pfx="${KURUN_SIGN_PFX:-}"
if [ -z "$pfx" ] && [ "${KURUN_SIGN_TEST:-0}" = 1 ]; then
    test_ca="$obj/test-signing"
    mkdir -p "$test_ca"
    openssl req -x509 -newkey rsa:3072 -sha256 -nodes -days 7 -subj "/CN=kurun test signing" \
        -addext "extendedKeyUsage=codeSigning" -keyout "$test_ca/key.pem" \
        -out "$test_ca/cert.pem" 2>/dev/null
    openssl pkcs12 -export -inkey "$test_ca/key.pem" -in "$test_ca/cert.pem" \
        -out "$test_ca/test.pfx" -passout pass:kurun-test 2>/dev/null
    pfx="$test_ca/test.pfx"
    KURUN_SIGN_PASSWORD=kurun-test
fi
if [ -n "$pfx" ]; then
    pass=()
    if [ -n "${KURUN_SIGN_PASSWORD:-}" ]; then
        passfile=$(mktemp)
        trap 'rm -f "$passfile"' EXIT
        # Through a file, so that the password shows in no process list.
        printf '%s' "$KURUN_SIGN_PASSWORD" >"$passfile"
        pass=(-readpass "$passfile")
    fi
    sign() {
        osslsigncode sign -pkcs12 "$pfx" "${pass[@]}" -h sha256 -n "ポポラン" \
            -i https://popolan.app/ ${KURUN_SIGN_TIMESTAMP:+-ts "$KURUN_SIGN_TIMESTAMP"} \
            -in "$1" -out "$1.signed" >/dev/null
        mv "$1.signed" "$1"
        echo "signed $1"
    }
fi
sign "$out/kurun.exe"

cp /usr/share/qt6/translations/qtbase_ja.qm "$out/translations/"
# Qt looks for its translations beside the program.
printf '[Paths]\r\nPrefix=.\r\nTranslations=translations\r\n' >"$out/qt.conf"
sed 's/$/\r/' packaging/windows-README.txt >"$out/README.txt"

# The installer holds the same files but PORTABLE.txt: installed, settings go where Windows
# keeps them.
msi_files="$obj/msi-files"
rm -rf "$msi_files"
cp -r "$out" "$msi_files"
/usr/bin/python3 tools/makeico.py "$obj/kurun.ico" res/icons/kurun-{16,32,48,64,128,256}.png
kurun_make_msi "$msi_files" "$(sed -nE 's/^project\(kurun VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)" \
    "$obj/kurun.ico" build-windows/kurun.msi
sign build-windows/kurun.msi

sed 's/$/\r/' packaging/windows-PORTABLE.txt >"$out/PORTABLE.txt"
(cd build-windows && /usr/bin/python3 -m zipfile -c kurun-windows.zip kurun)
printf 'kurun.exe %s bytes; kurun-windows.zip %s bytes; kurun.msi %s bytes\n' \
    "$(stat -c %s "$out/kurun.exe")" "$(stat -c %s build-windows/kurun-windows.zip)" \
    "$(stat -c %s build-windows/kurun.msi)"
