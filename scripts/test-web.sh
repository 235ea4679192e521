#!/usr/bin/env bash
# Tests the web app in real browsers: serves build-web/ on 127.0.0.1 and drives Debian's
# Chromium headless through playwright-core (from the npm registry, kept in ~/.cache/kurun/npm),
# then WebKitGTK (Safari's engine) through WebKitWebDriver under Xvfb. Builds the web app first
# when build-web/ is missing. Screenshots go to build-web-obj/shots/.
# KURUN_WEB_WEBKIT=0 leaves WebKit out; KURUN_WEB_REPRO=1 also builds a fresh clone of the
# commit and compares its site with build-web/ byte for byte (the tree must be committed).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/qt-cross.sh
kurun_apt_install chromium python3 curl
[ "${KURUN_WEB_WEBKIT:-1}" = 0 ] || kurun_apt_install webkit2gtk-driver xvfb xauth
# Node.js and npm from Debian unless the machine has them already (from another source).
command -v node >/dev/null || kurun_apt_install nodejs
command -v npm >/dev/null || kurun_apt_install npm
[ -f build-web/kurun.wasm ] || scripts/build-web.sh
playwright="$KURUN_CACHE/npm/node_modules/playwright-core"
if [ ! -d "$playwright" ]; then
    npm install --prefix "$KURUN_CACHE/npm" --no-audit --no-fund playwright-core@1.66.1
fi
shots=build-web-obj/shots
rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

# serve SITE NAME: serves SITE with a log of its requests in $work/NAME.requests; the address
# goes to $work/NAME.url.
serve() {
    KURUN_SERVE_LOG=1 /usr/bin/python3 "$1/serve.py" 0 127.0.0.1 >"$work/$2.out" 2>"$work/$2.requests" &
    pids+=($!)
    for _ in $(seq 50); do
        grep -q http "$work/$2.out" && break
        sleep 0.1
    done
    grep -o 'http://[^ ]*' "$work/$2.out" >"$work/$2.url"
}
serve build-web main
url=$(cat "$work/main.url")
echo "Serving build-web/ at $url"
# A copy of the site on a second address, which the update check changes.
cp -a build-web "$work/site"
serve "$work/site" update

status=0
KURUN_PLAYWRIGHT="$playwright" KURUN_SERVE_LOG_FILE="$work/main.requests" \
    KURUN_UPDATE_URL="$(cat "$work/update.url")" KURUN_UPDATE_SITE="$work/site" \
    node tests/web/kurun-web.cjs "$url" "$shots" || status=1
# The notices of what the program carries: served with the site and kept in its offline copy.
for f in README.txt Qt-LGPL-3.0.txt kurun.txt Qt-freetype.txt emscripten.txt; do
    if ! curl -fsS "${url%/}/LICENSES/$f" >/dev/null || ! grep -q "\"LICENSES/$f\"" build-web/sw.js; then
        echo "FAIL LICENSES/$f is not served or not kept offline"
        status=1
    fi
done
echo "ok   LICENSES/ is served and kept offline"

if [ "${KURUN_WEB_WEBKIT:-1}" != 0 ]; then
    # A third address: WebKit's first visit starts from an empty cache of its own.
    serve build-web webkit
    port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    xvfb-run -a -s '-screen 0 1280x800x24' sh -c \
        "WebKitWebDriver --port=$port >'$work/driver.log' 2>&1 & d=\$!; sleep 1;
         node tests/web/kurun-webkit.cjs http://127.0.0.1:$port '$(cat "$work/webkit.url")' '$shots'; r=\$?;
         kill \$d; exit \$r" || status=1
fi

if [ "${KURUN_WEB_REPRO:-0}" = 1 ]; then
    if [ -n "$(git status --porcelain)" ] || [ "$(cat build-web/.commit 2>/dev/null)" != "$(git rev-parse HEAD)" ]; then
        echo "FAIL two builds of one commit: commit everything and build build-web/ from it first"
        status=1
    else
        git clone -q . "$work/clone"
        (cd "$work/clone" && scripts/build-web.sh >"$work/clone.log" 2>&1)
        if diff -r build-web "$work/clone/build-web" >"$work/repro.diff"; then
            echo "ok  two builds of one commit (here and in a fresh clone) are identical"
        else
            echo "FAIL two builds of one commit differ:"; head -20 "$work/repro.diff"
            status=1
        fi
    fi
fi
exit $status
