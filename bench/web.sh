#!/usr/bin/env bash
# The web app's figures: the download (kurun.wasm and kurun.js, as sent compressed), page open to
# the window in headless Chromium (first and second visit) and the page's memory. ROUNDS=5.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/kurun.wasm ] || scripts/build-web.sh
playwright="${KURUN_CACHE:-$HOME/.cache/kurun}/npm/node_modules/playwright-core"
[ -d "$playwright" ] || npm install --prefix "$(dirname "$(dirname "$playwright")")" --no-audit --no-fund playwright-core@1.66.1
cat build-web/.sizes
log=$(mktemp)
/usr/bin/python3 build-web/serve.py 0 127.0.0.1 >"$log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q http "$log" && break; sleep 0.1; done
KURUN_PLAYWRIGHT="$playwright" node bench/web-open.cjs "$(grep -o 'http://[^ ]*' "$log")" "${ROUNDS:-5}"
