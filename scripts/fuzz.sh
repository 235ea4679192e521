#!/usr/bin/env bash
# Builds the settings-file fuzzer with clang and runs it for a bounded time (default 60 s)
# on a copy of the committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
KURUN_EXTRA_PACKAGES="clang libclang-rt-14-dev" scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKURUN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/* "$work"/
build-fuzz/fuzz/fuzz_settings -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 "$work"
