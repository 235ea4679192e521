#!/usr/bin/env bash
# CI's web and Windows tests. The static Qt builds they need are kept in ~/.cache/kurun/; one
# that is missing is built only when this machine's cores finish it, with the rest of CI, well
# within CI's 90 minutes; otherwise its test is skipped, saying so.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/qt-cross.sh
cores=$(nproc)
budget=60 # minutes for the whole CI run, leaving a third of the limit spare
# Measured on this project's 15-core machine (README, "Web app and Windows"): the rest of CI
# takes about 15 minutes there and is taken as scaling with the cores; a Qt build is a serial
# part (configure) plus CPU minutes shared by the cores it gets.
rest=$(((15 * 15 + cores - 1) / cores))
estimate() { # SERIAL CPU_MINUTES CORES
    echo $(($1 + ($2 + $3 - 1) / $3))
}
missing=()
KURUN_QT_CACHED_ONLY=1 kurun_web_qt 1 >/dev/null || missing+=(web)
KURUN_QT_CACHED_ONLY=1 kurun_windows_qt 1 >/dev/null || missing+=(windows)
share=$((${#missing[@]} > 1 ? (cores + 1) / 2 : cores))
minutes=0
for t in "${missing[@]}"; do
    case $t in
    web) m=$(estimate 5 31 "$share") ;;
    windows) m=$(estimate 1 60 "$share") ;;
    esac
    [ "$m" -gt "$minutes" ] && minutes=$m
done
run=(web windows)
if [ ${#missing[@]} -gt 0 ]; then
    # Both programs and both tests take about 6 minutes more.
    if [ $((rest + minutes + 6)) -le "$budget" ]; then
        echo "Building Qt for ${missing[*]} (about $minutes min on $cores cores)"
        pids=()
        for t in "${missing[@]}"; do
            KURUN_JOBS=$share "scripts/build-$t.sh" >"build-$t.log" 2>&1 &
            pids+=($!)
        done
        for p in "${pids[@]}"; do wait "$p"; done
    else
        for t in "${missing[@]}"; do
            echo "SKIPPED the $t test: its Qt is not kept in $KURUN_CACHE, and building it on" \
                "$cores cores would take about $minutes min, with about $rest min for the rest of" \
                "CI, past the $budget min this run allows itself (of 90). Run scripts/build-$t.sh" \
                "once on this machine to keep it."
        done
        run=()
        for t in web windows; do
            [[ " ${missing[*]} " == *" $t "* ]] || run+=("$t")
        done
    fi
fi
passed=0
for t in "${run[@]}"; do
    # Windows' build signs with a throwaway certificate, so that the signing step is proven.
    KURUN_SIGN_TEST=1 KURUN_JOBS=$cores "scripts/build-$t.sh"
    # Each check prints "ok ..."; the first that fails ends its script, and this one, non-zero.
    "scripts/test-$t.sh" | tee "build-$t-test.log"
    passed=$((passed + $(grep -c '^ok ' "build-$t-test.log")))
done
[ ${#run[@]} -eq 0 ] || echo "web and Windows: $passed passed, 0 failed"
