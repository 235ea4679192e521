#!/usr/bin/env bash
# Builds ポポラン as an offline web app into build-web/: Qt for WebAssembly is built once from
# Debian's qt6-base source with Debian's emscripten and kept in ~/.cache/kurun/; then the
# program (build-web-obj/) and the static site (page, program, manifest, service worker, icons,
# the font and its licence, compressed copies).
#   KURUN_JOBS        parallel jobs (default: the number of cores)
#   KURUN_WEB_FONT_FULL=1  build the whole IPA Gothic in instead of the subset
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/qt-cross.sh
jobs="${KURUN_JOBS:-$(nproc)}"
kurun_apt_install python3-fonttools fonts-ipafont-gothic imagemagick brotli gzip
kurun_web_env
qt=$(kurun_web_qt "$jobs")
echo "Qt for WebAssembly: $qt"

obj=build-web-obj
site=build-web
mkdir -p "$obj/font"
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

"$qt/bin/qt-cmake" -S . -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKURUN_WEB_FONT="$(realpath "$font")" -DKURUN_WEB_FONT_DIR="$(realpath "$obj/font")" >/dev/null
cmake --build "$obj" --target kurun --parallel "$jobs"

rm -rf "$site"
mkdir -p "$site/icons" "$site/fonts"
cp "$obj/kurun.js" "$obj/kurun.wasm" "$site/"
cp web/manifest.webmanifest web/serve.py "$site/"
cp web/htaccess "$site/.htaccess"
for size in 16 32 48 64 128 256; do cp "res/icons/kurun-$size.png" "$site/icons/"; done
convert res/icons/kurun-256.png -resize 192x192 "$site/icons/kurun-192.png"
convert res/icons/kurun-256.png -filter Point -resize 512x512 "$site/icons/kurun-512.png"
# The font built into kurun.wasm travels beside it too, with what its licence asks for.
cp "$obj"/font/* "$site/fonts/"
sed "s/@WASM_BYTES@/$(stat -c %s "$site/kurun.wasm")/" web/index.html >"$site/index.html"

# The service worker keeps every file of the site; its cache is named after their contents.
files=$(cd "$site" && find . -type f ! -name sw.js ! -name serve.py ! -name '.*' | sed 's|^\./||' | sort)
version=$( (cd "$site" && sha256sum $files) | cat - web/sw.js | sha256sum | cut -c1-12)
list=$(printf '"./",'; for f in $files; do printf '"%s",' "$f"; done)
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|${list%,}|" web/sw.js >"$site/sw.js"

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
echo "The web app is in $site/ (python3 $site/serve.py serves it on http://127.0.0.1:8000/)"
