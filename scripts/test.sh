#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
KURUN_CMAKE_ARGS="-DKURUN_WERROR=ON ${KURUN_CMAKE_ARGS:-}" scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
