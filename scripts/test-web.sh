#!/usr/bin/env bash
# Tests the web app in a real browser: serves build-web/ on 127.0.0.1 and drives Debian's
# Chromium headless through playwright-core (from the npm registry, kept in ~/.cache/kurun/npm).
# Builds the web app first when build-web/ is missing. Screenshots go to build-web-obj/shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/qt-cross.sh
kurun_apt_install chromium python3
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
log=$(mktemp)
/usr/bin/python3 build-web/serve.py 0 127.0.0.1 >"$log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do
    grep -q http "$log" && break
    sleep 0.1
done
url=$(grep -o 'http://[^ ]*' "$log")
echo "Serving build-web/ at $url"
KURUN_PLAYWRIGHT="$playwright" node tests/web/kurun-web.cjs "$url" "$shots"
