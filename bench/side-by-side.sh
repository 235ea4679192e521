#!/usr/bin/env bash
# Compares ポポラン with `xclock -update 1` and a bare Qt window under one Xvfb with openbox:
# launch to a window with content, resident memory 5 s after launch, and CPU over an idle
# stretch (with the live clock running too, for ポポラン; and the bare window turning a hand once
# a second, the least a Qt Widgets clock pays), with the X server's CPU meanwhile and the sum of
# the two, at 1024 × 768 and 3840 × 2160, every window maximized. Rounds alternate the
# programs; medians and ratios are printed.
#
#   bench/side-by-side.sh            (ROUNDS=5 IDLE=20 SIZES="1024x768 3840x2160" to change;
#                                     PROGRAMS="kurun bare" for fewer of
#                                     "kurun live xclock bare baretick")
#   BASE=DIR bench/side-by-side.sh    also runs, in the same rounds, the build in DIR (an older
#                                     checkout's build folder) as "base" and "livebase", for a
#                                     ratio of this build to that one
#
# Pinning it to two cores (`taskset -c 13,14 bench/side-by-side.sh`) keeps other work on a
# shared machine from the program and its X server.
#
# Run it by hand on a quiet machine; it takes about ROUNDS × 2 × (5 × (IDLE + 6)) seconds.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${ROUNDS:-5}"
idle="${IDLE:-20}"
sizes="${SIZES:-1024x768 3840x2160}"
programs=" ${PROGRAMS:-kurun live xclock bare baretick} "
base="${BASE:-}"
if [ -n "$base" ]; then
    [ -x "$base/kurun" ] && [ -x "$base/bench/kurun_live" ] || { echo "BASE=$base has no kurun and bench/kurun_live" >&2; exit 1; }
    [ -z "${PROGRAMS:-}" ] && programs="$programs base livebase "
fi

KURUN_EXTRA_PACKAGES="xvfb x11-apps openbox ${KURUN_EXTRA_PACKAGES:-}" "$here/scripts/setup.sh"
build="${BUILD:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kurun bench -j"${JOBS:-$(nproc)}" >/dev/null

tmp="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# A private font cache, warmed once, so that other programs rewriting the shared one do not
# distort the start; a private home for the settings file and the runtime folder.
mkdir -p "$tmp/cache/fontconfig" "$tmp/home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
cat >"$tmp/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <cachedir>$tmp/cache/fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
export FONTCONFIG_FILE="$tmp/fonts.conf" XDG_CACHE_HOME="$tmp/cache" HOME="$tmp/home"
export XDG_RUNTIME_DIR="$tmp/runtime" KURUN_HOME="$tmp/home" LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM
fc-cache >/dev/null 2>&1 || true

# CPU time in nanoseconds of every thread of a process so far.
cpu_ns() {
    local total=0 t
    for t in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$t" || continue
        total=$((total + ns))
    done
    echo "$total"
}
rss_kib() { awk '/^VmRSS:/ {print $2}' /proc/"$1"/status; }

# One run: launch, time to content, memory and CPU time used at 5 s, then CPU of the program
# and of the X server over `idle` seconds. Prints "ms kib cpu% xcpu% cpu-ms-at-5s".
run_one() {
    local cls="$1" max="$2"
    shift 2
    local out pid ms t0 c0 x0 c1 x1
    t0=$(date +%s.%N)
    out=$("$build/bench/xwatch" $max "$cls" 20000 -- "$@")
    ms=${out% *}
    pid=${out#* }
    sleep "$(echo "5 - ($(date +%s.%N) - $t0)" | bc -l | sed 's/^-.*/0/')"
    local kib
    kib=$(rss_kib "$pid")
    c0=$(cpu_ns "$pid")
    x0=$(cpu_ns "$xvfb_pid")
    sleep "$idle"
    c1=$(cpu_ns "$pid")
    x1=$(cpu_ns "$xvfb_pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # Let the server settle before the next program.
    sleep 1
    echo "$ms $kib $(echo "($c1 - $c0) / ($idle * 10000000)" | bc -l) $(echo "($x1 - $x0) / ($idle * 10000000)" | bc -l) $(echo "$c0 / 1000000" | bc -l)"
}

median() { sort -g | awk '{a[NR] = $1} END {if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

results="$tmp/results"
for size in $sizes; do
    Xvfb :77 -screen 0 "${size}x24" -br -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:77
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break || sleep 0.1; done
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
    # Warm-up: one start of each, not counted.
    run_one kurun "" "$build/kurun" >/dev/null
    run_one xclock --maximize xclock -update 1 >/dev/null
    run_one qtbare "" "$build/bench/qtbare" >/dev/null
    [ -n "$base" ] && run_one kurun "" "$base/kurun" >/dev/null
    wanted() { [[ "$programs" == *" $1 "* ]]; }
    for r in $(seq "$rounds"); do
        echo "$size round $r/$rounds" >&2
        wanted kurun && echo "$size kurun $(run_one kurun "" "$build/kurun")" >>"$results"
        wanted live && echo "$size live $(run_one kurun "" "$build/bench/kurun_live")" >>"$results"
        wanted base && echo "$size base $(run_one kurun "" "$base/kurun")" >>"$results"
        wanted livebase && echo "$size livebase $(run_one kurun "" "$base/bench/kurun_live")" >>"$results"
        wanted xclock && echo "$size xclock $(run_one xclock --maximize xclock -update 1)" >>"$results"
        wanted bare && echo "$size bare $(run_one qtbare "" "$build/bench/qtbare")" >>"$results"
        wanted baretick && echo "$size baretick $(run_one qtbare "" "$build/bench/qtbare" --tick)" >>"$results"
    done
    kill "$wm_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$wm_pid" "$xvfb_pid" 2>/dev/null || true
    wm_pid=""
    xvfb_pid=""
done

# field: 3 launch ms, 4 RSS KiB, 5 program CPU %, 6 X server CPU %, 7 CPU ms used at 5 s,
# 8 the program's and the X server's CPU % together
awk '{ $8 = $5 + $6; print }' "$results" >"$results.sum"
results="$results.sum"
med() { awk -v s="$1" -v p="$2" '$1 == s && $2 == p {print $'"$3"'}' "$results" | median; }
ratio() { echo "$1 $2" | awk '{ if ($2 > 0) printf "%.2f", $1 / $2; else print "-" }'; }
echo
echo "Medians of $rounds alternating rounds; CPU over ${idle} s, 5 s after launch."
for size in $sizes; do
    echo
    echo "== $size, maximized"
    printf "%-34s %12s %12s %12s %12s\n" "" "ポポラン" "xclock" "bare Qt" "ratio"
    k=$(med "$size" kurun 3); x=$(med "$size" xclock 3); b=$(med "$size" bare 3)
    printf "%-34s %12.1f %12.1f %12.1f %6s ÷xclock %6s ÷bare\n" "launch to content (ms)" "$k" "$x" "$b" "$(ratio "$k" "$x")" "$(ratio "$k" "$b")"
    k=$(med "$size" kurun 7); x=$(med "$size" xclock 7); b=$(med "$size" bare 7)
    printf "%-34s %12.1f %12.1f %12.1f %6s ÷xclock %6s ÷bare\n" "CPU used by 5 s after launch (ms)" "$k" "$x" "$b" "$(ratio "$k" "$x")" "$(ratio "$k" "$b")"
    k=$(med "$size" kurun 4); x=$(med "$size" xclock 4); b=$(med "$size" bare 4)
    printf "%-34s %12.1f %12.1f %12.1f %6s ÷xclock %6s ÷bare\n" "resident memory (MiB)" "$(echo "$k/1024" | bc -l)" "$(echo "$x/1024" | bc -l)" "$(echo "$b/1024" | bc -l)" "$(ratio "$k" "$x")" "$(ratio "$k" "$b")"
    for f in 5 6 8; do
        what="CPU idle (%)"
        [ "$f" = 6 ] && what="X server CPU meanwhile (%)"
        [ "$f" = 8 ] && what="program and X server (%)"
        k=$(med "$size" kurun $f); l=$(med "$size" live $f); x=$(med "$size" xclock $f)
        b=$(med "$size" bare $f); t=$(med "$size" baretick $f)
        printf "%-34s %12.4f %12.4f %12.4f %6s ÷bare\n" "$what" "$k" "$x" "$b" "$(ratio "$k" "$b")"
        printf "%-34s %12.4f %12.4f %12.4f %6s ÷xclock %6s ÷bare ticking\n" "  clocks running (bare: ticking)" "$l" "$x" "$t" "$(ratio "$l" "$x")" "$(ratio "$l" "$t")"
    done
    if [ -n "$base" ]; then
        echo "-- against the build in BASE, same rounds"
        printf "%-34s %12s %12s %12s\n" "" "this build" "BASE" "ratio"
        for f in 3 7 4 8; do
            case $f in
                3) what="launch to content (ms)" ;;
                7) what="CPU used by 5 s after launch (ms)" ;;
                4) what="resident memory (KiB)" ;;
                8) what="clocks running, with X server (%)" ;;
            esac
            k=$(med "$size" kurun $f); o=$(med "$size" base $f)
            [ "$f" = 8 ] && { k=$(med "$size" live $f); o=$(med "$size" livebase $f); }
            printf "%-34s %12.4f %12.4f %6s ÷BASE\n" "$what" "$k" "$o" "$(ratio "$k" "$o")"
        done
    fi
done
