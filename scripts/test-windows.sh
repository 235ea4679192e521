#!/usr/bin/env bash
# Tests the Windows build under Debian's wine on a private Xvfb display: the window opens, a
# test question is put and marked, and the settings dialog saves NOBARIK.SET beside kurun.exe.
# Builds it first when build-windows/ is missing. Screenshots go to build-windows-obj/shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/qt-cross.sh
kurun_apt_install wine wine64 xvfb openbox xdotool imagemagick
[ -f build-windows/kurun/kurun.exe ] || scripts/build-windows.sh
shots=build-windows-obj/shots
rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d)
cp -r build-windows/kurun "$work/"
export WINEPREFIX="$KURUN_CACHE/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pids=()
cleanup() {
    wineserver -k 2>/dev/null || true
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

display=$((100 + $$ % 100))
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
[ -d "$WINEPREFIX" ] || timeout 600 wineboot -i >/dev/null 2>&1 || true

failures=0
check() {
    if [ "$1" = 0 ]; then echo "ok   $2"; else echo "FAIL $2"; failures=$((failures + 1)); fi
}
shot() { import -window root "$shots/$1"; }
# Whether the part of two screenshots at WxH+X+Y differs.
differs() {
    local n
    n=$(compare -metric AE -crop "$3" "$shots/$1" "$shots/$2" null: 2>&1 || true)
    [ "${n%% *}" != 0 ]
}

# At its original size the layout sits in the window's top-left corner, under the menu bar.
start=$(date +%s.%N)
(cd "$work/kurun" && exec wine kurun.exe --original-size) >/dev/null 2>&1 &
pids+=($!)
window=$(timeout 120 xdotool search --sync --onlyvisible --name 'ポポラン' | head -1) || true
check $([ -n "$window" ] && echo 0 || echo 1) "the window opens under wine"
[ -n "$window" ] || exit 1
sleep 3
echo "window after $(echo "$(date +%s.%N) - $start" | bc) s (wine's own start included)"
shot 01-window.png
eval "$(xdotool getwindowgeometry --shell "$window")"
# The first row of the layout's green ground below the menu bar, at its left edge.
top=$(convert "$shots/01-window.png" -crop "1x120+$((X + 3))+$Y" txt:- |
    awk -F'[:,]' '/#007F00/ && !found {print $2; found = 1}')
check $([ -n "$top" ] && echo 0 || echo 1) "the window shows the layout (its top found at +$top)"
top=$((Y + ${top:-0}))
left=$X

# ﾃｽﾄ (400, 200, 40 x 25 in the layout) puts a question; pressed again, it marks the answer.
xdotool mousemove $((left + 420)) $((top + 212)) click 1
sleep 1.5
shot 02-question.png
differs 01-window.png 02-question.png "240x250+$((left + 400))+$((top + 195))"
check $? "ﾃｽﾄ puts a question"
xdotool mousemove $((left + 420)) $((top + 212)) click 1
sleep 1.5
shot 03-marked.png
differs 02-question.png 03-marked.png "240x160+$((left + 400))+$((top + 195))"
check $? "the answer is marked"

# やめ (400, 345) asks first; はい is the default answer.
xdotool mousemove $((left + 420)) $((top + 357)) click 1
box=$(timeout 10 xdotool search --sync --onlyvisible --name 'しつもん' | head -1) || true
check $([ -n "$box" ] && echo 0 || echo 1) "やめ asks before the test ends"
shot 04-quit-box.png
[ -n "$box" ] && xdotool key Return
sleep 1
shot 05-quit-answered.png
gone=$(xdotool search --onlyvisible --name 'しつもん' | head -1) || true
check $([ -z "$gone" ] && echo 0 || echo 1) "はい closes the box"

# 先生用 → 問題設定, 初期値として登録する, 設定: NOBARIK.SET beside kurun.exe.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key alt+t
sleep 0.5
xdotool key s
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '問題の設定' | head -1) || true
check $([ -n "$dialog" ] && echo 0 || echo 1) "the settings dialog opens"
if [ -n "$dialog" ]; then
    # From the first question type, the tab stops are the five other types, the two groups of
    # choices, then 初期値として登録する; Return presses the default button, 設定.
    sleep 0.5
    xdotool key Tab Tab Tab Tab Tab Tab Tab Tab space
    sleep 0.5
    shot 06-settings.png
    xdotool key Return
    sleep 1.5
fi
shot 07-saved.png
size=$(stat -c %s "$work/kurun/NOBARIK.SET" 2>/dev/null || echo 0)
check $([ "$size" = 32 ] && echo 0 || echo 1) "the settings file is saved beside kurun.exe ($size bytes)"
exit $((failures > 0))
