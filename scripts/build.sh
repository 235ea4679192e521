#!/usr/bin/env bash
# Builds ポポラン into build/ (after installing any missing Debian packages).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KURUN_CMAKE_ARGS:-}
cmake --build build -j"$(nproc)"
