#!/usr/bin/env bash
# Where a program's resident memory is, 5 s after launch, maximized under Xvfb with openbox:
# ポポラン and the bare Qt window (bench/qtbare) by default, each with its total and its
# mappings by kind (heap, anonymous, the shared backing store, fonts, libraries), the
# libraries where the two differ, and the largest mappings.
#
#   bench/memory.sh                  (SIZE=3840x2160 WAIT=5 DISPLAY_NUMBER=79 to change;
#                                     PROGRAMS="build/kurun" for others)
#
# For what the heap holds, run the program under `heaptrack` (Debian's package) the same way
# and read its allocations still live with `heaptrack_print --print-leaks 1`.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
size="${SIZE:-3840x2160}"
wait_s="${WAIT:-5}"
display=":${DISPLAY_NUMBER:-79}"
build="${BUILD:-$here/build}"
programs="${PROGRAMS:-$build/kurun $build/bench/qtbare}"

KURUN_EXTRA_PACKAGES="xvfb x11-utils openbox python3 ${KURUN_EXTRA_PACKAGES:-}" \
    "$here/scripts/setup.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kurun qtbare -j"${JOBS:-$(nproc)}" >/dev/null

tmp="$(mktemp -d)"
servers=() # the X server and the window manager, ended on exit
trap 'kill "${servers[@]}" 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime" KURUN_HOME="$tmp/home" HOME="$tmp/home"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 DISPLAY="$display"
unset QT_QPA_PLATFORM

Xvfb "$display" -screen 0 "${size}x24" -br -nolisten tcp >/dev/null 2>&1 &
servers+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break || sleep 0.1; done
openbox >/dev/null 2>&1 &
servers+=($!)
sleep 1

# Copies each program's smaps at WAIT seconds, then compares them.
snapshots=()
n=0
for p in $programs; do
    n=$((n + 1))
    "$p" >/dev/null 2>&1 &
    pid=$!
    sleep "$wait_s"
    # Numbered, so that two builds of one program are told apart.
    cp "/proc/$pid/smaps" "$tmp/$n.$(basename "$p").smaps"
    snapshots+=("$tmp/$n.$(basename "$p").smaps")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    sleep 1
done

python3 - "$size" "$wait_s" "${snapshots[@]}" <<'PY'
import collections, re, sys

def kind(name):
    if name == '[heap]': return 'heap'
    if name == '': return 'anonymous (thread stacks, arenas)'
    if 'SYSV' in name or '/dev/shm' in name or 'memfd' in name: return 'shared (backing store)'
    if re.search(r'\.(ttf|otf|ttc|pcf)$|fontconfig', name): return 'fonts'
    if '.so' in name: return 'libraries'
    if name.startswith('['): return name
    return 'other files (the program itself)'

def read(path):
    by_kind, by_name, maps = collections.Counter(), collections.Counter(), []
    name = None
    for line in open(path):
        m = re.match(r'^[0-9a-f]+-[0-9a-f]+ (\S+) \S+ \S+ \d+\s*(.*)$', line)
        if m:
            name = m.group(2).strip()
            continue
        if line.startswith('Rss:'):
            kib = int(line.split()[1])
            by_kind[kind(name)] += kib
            by_name[name or '(anonymous)'] += kib
            maps.append((kib, name or '(anonymous)'))
    return by_kind, by_name, maps

size, wait_s, paths = sys.argv[1], sys.argv[2], sys.argv[3:]
runs = [(p.rsplit('/', 1)[-1][:-6], *read(p)) for p in paths]
mib = lambda kib: f'{kib / 1024:8.1f}'
print(f'resident MiB at {wait_s} s, {size}, maximized')
print(f'{"":36s}' + ''.join(f'{n:>10s}' for n, *_ in runs))
kinds = sorted({k for _, bk, _, _ in runs for k in bk}, key=lambda k: -runs[0][1][k])
print(f'{"total":36s}' + ''.join(f'{mib(sum(bk.values())):>10s}' for _, bk, _, _ in runs))
for k in kinds:
    print(f'  {k:34s}' + ''.join(f'{mib(bk[k]):>10s}' for _, bk, _, _ in runs))
if len(runs) > 1:
    a, b = runs[0][2], runs[1][2]
    print(f'\nmappings that differ by 0.1 MiB or more ({runs[0][0]} - {runs[1][0]}):')
    for n in sorted(set(a) | set(b), key=lambda n: -(a[n] - b[n])):
        if abs(a[n] - b[n]) >= 100: print(f'  {mib(a[n] - b[n])}  {n}')
for n, _, _, maps in runs:
    print(f'\nlargest mappings of {n}:')
    for kib, name in sorted(maps, reverse=True)[:6]: print(f'  {mib(kib)}  {name}')
PY
