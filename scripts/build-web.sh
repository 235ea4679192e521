#!/usr/bin/env bash
# Builds ポポラン as an offline web app into build-web/: Qt for WebAssembly is built once from
# Debian's qt6-base source with Debian's emscripten and kept in ~/.cache/kurun/; then the
# program (build-web-obj/) and the static site (page, program, manifest, service worker, icons,
# the font and its licence, LICENSES/ with every notice of what the program carries, compressed
# copies).
#   KURUN_JOBS        parallel jobs (default: the number of cores)
#   KURUN_WEB_FONT_FULL=1  build the whole IPA Gothic in instead of the subset
#   KURUN_QT_PREFIX   a static Qt for WebAssembly of your own to build with (the LGPL's relink)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/qt-cross.sh
jobs="${KURUN_JOBS:-$(nproc)}"
kurun_apt_install python3-fonttools fonts-ipafont-gothic brotli gzip
kurun_web_env
if [ -n "${KURUN_QT_PREFIX:-}" ]; then
    qt=$KURUN_QT_PREFIX # a static Qt for WebAssembly of your own (the LGPL's relink)
else
    qt=$(kurun_web_qt "$jobs")
fi
echo "Qt for WebAssembly: $qt"

obj=build-web-obj
site=build-web
# The same sources give the same bytes: the resources' file times (which rcc writes into the
# program) and the font's date are one fixed time, not the checkout's. Not the commit's time
# either: a commit that changes nothing of the app would change every device's download.
export SOURCE_DATE_EPOCH=1767225600
mkdir -p "$obj/font"
# rcc does not run again when only the time changes: its outputs go when the time is new.
if [ "$(cat "$obj/.source-date" 2>/dev/null)" != "$SOURCE_DATE_EPOCH" ]; then
    rm -f "$obj"/.rcc/qrc_*.cpp
    echo "$SOURCE_DATE_EPOCH" >"$obj/.source-date"
fi
original=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
license="$obj/font/IPA_Font_License_Agreement_v1.0.txt"
kurun_ipa_license "$license"
if [ "${KURUN_WEB_FONT_FULL:-0}" = 1 ]; then
    rm -f "$obj/font/popolan-gothic.ttf" "$obj/font/characters.txt" "$obj/font/README.txt"
    cp "$original" "$obj/font/ipag.ttf"
    font="$obj/font/ipag.ttf"
else
    rm -f "$obj/font/ipag.ttf"
    /usr/bin/python3 tools/webfont.py . "$original" "$obj/font"
    font="$obj/font/popolan-gothic.ttf"
fi

notices="$obj/notices/LICENSES.txt"
mkdir -p "$obj/notices"
# The notices come from the link's map: the first build links with the program's licence alone.
[ -f "$notices" ] || cp packaging/copyright "$notices"
"$qt/bin/qt-cmake" -S . -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKURUN_WEB_FONT="$(realpath "$font")" -DKURUN_WEB_FONT_DIR="$(realpath "$obj/font")" \
    -DKURUN_LICENSES_FILE="$(realpath "$notices")" >/dev/null
cmake --build "$obj" --target kurun --parallel "$jobs"
qtsrc=$(kurun_qt_source)
dsc=$(find "$(dirname "$qtsrc")" -maxdepth 1 -name 'qt6-base_*.dsc' | sort | tail -1)
qtversion=$(sed -n 's/^Version: //p' "$dsc" 2>/dev/null | head -1)
# emscripten builds its C and C++ libraries into its cache on first use: they are Debian's
# emscripten package's sources.
emcache=$(em-config CACHE 2>/dev/null || true)
# What the link took in, from wasm-ld's trace of the same link (emcc drops a --Map), made aside.
link=$(cd "$obj" && ninja -t commands kurun.js | tail -1)
mkdir -p "$obj/trace"
link=${link% && :}
(cd "$obj" && eval "${link/ -o kurun.js / -o trace/kurun.js } -Wl,--trace") >"$obj/kurun.trace"
/usr/bin/python3 tools/licenses.py --out "$obj/LICENSES" --combined "$notices.new" \
    --qt-prefix "$qt" --qt-source "$qtsrc" --qt-debian-version "${qtversion:-unknown}" \
    --link "$obj/kurun.trace" --link-kind trace --build-dir "$obj" --program-copyright packaging/copyright \
    --font-license "$license" --platform "web" ${emcache:+--package-path "$emcache=emscripten"}
if ! cmp -s "$notices.new" "$notices"; then
    mv "$notices.new" "$notices"
    cmake --build "$obj" --target kurun --parallel "$jobs"
fi
rm -f "$notices.new"

rm -rf "$site"
mkdir -p "$site/icons" "$site/fonts"
cp "$obj/kurun.js" "$obj/kurun.wasm" "$site/"
cp web/manifest.webmanifest web/serve.py "$site/"
cp web/htaccess "$site/.htaccess"
for size in 16 32 48 64 128 256; do cp "res/icons/kurun-$size.png" "$site/icons/"; done
cp res/web-icons/*.png "$site/icons/"
# The font built into kurun.wasm travels beside it too, with what its licence asks for.
cp "$obj"/font/* "$site/fonts/"
# Every notice of what kurun.wasm carries, as About's ライセンス shows them.
cp -r "$obj/LICENSES" "$site/LICENSES"
sed "s/@WASM_BYTES@/$(stat -c %s "$site/kurun.wasm")/" web/index.html >"$site/index.html"

# The service worker keeps every file of the site; its cache is named after their contents.
/usr/bin/python3 tools/websw.py web/sw.js "$site"

# Compressed copies (made after the list: the browser asks for the plain names) for servers that send them (serve.py, Apache with .htaccess, nginx's
# gzip_static/brotli_static).
for f in kurun.wasm kurun.js index.html sw.js; do
    gzip -9nkf "$site/$f"
    brotli -f -q 11 -o "$site/$f.br" "$site/$f"
done
printf 'kurun.wasm %s bytes, gzip %s, brotli %s; kurun.js %s bytes, brotli %s\n' \
    "$(stat -c %s "$site/kurun.wasm")" "$(stat -c %s "$site/kurun.wasm.gz")" \
    "$(stat -c %s "$site/kurun.wasm.br")" "$(stat -c %s "$site/kurun.js")" \
    "$(stat -c %s "$site/kurun.js.br")" | tee "$site/.sizes"
# What it was built from, for the test that two builds of one commit are the same.
echo "$(git rev-parse HEAD 2>/dev/null)$(git status --porcelain 2>/dev/null | grep -q . && echo -dirty)" >"$site/.commit"
echo "The web app is in $site/ (python3 $site/serve.py serves it on http://127.0.0.1:8000/)"
