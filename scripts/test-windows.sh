#!/usr/bin/env bash
# Tests the Windows build under Debian's wine on a private Xvfb display: the window opens, a
# test question is put and marked, and the settings dialog saves NOBARIK.SET beside kurun.exe
# (the zip's folder, with PORTABLE.txt); then the MSI installs silently, the program starts
# from its Start-menu entry and saves in the account's %APPDATA%\kurun (or the CLASSFOLDER
# given at install), and the uninstall leaves nothing of the program but the settings.
# Builds it first when build-windows/ is missing. Screenshots go to build-windows-obj/shots/.
# WINEPREFIX: the caller's, if set; otherwise one kept in ~/.cache/kurun/wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/qt-cross.sh
kurun_apt_install wine wine64 xvfb openbox xdotool imagemagick msitools wixl osslsigncode bc
[ -f build-windows/kurun/kurun.exe ] || scripts/build-windows.sh
shots=build-windows-obj/shots
rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d)
cp -r build-windows/kurun "$work/"
export WINEPREFIX="${WINEPREFIX:-$KURUN_CACHE/wine}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pids=()
cleanup() {
    wineserver -k 2>/dev/null || true
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a display that is free and says which.
displayfile="$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$displayfile")"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
[ -d "$WINEPREFIX/drive_c" ] || timeout 600 wineboot -i >/dev/null 2>&1 || true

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
course=$(head -1 "$work/kurun/NOBARIK2.SET" 2>/dev/null | tr -d '\r')
check $([ "$course" = "kurun-course 1" ] && echo 0 || echo 1) "the course's choices are saved beside it (NOBARIK2.SET: ${course:-none})"

# Every check from here on runs to the end, each telling its own result.
set +e

# The exe's own parts: version information, the icon, the signature of the build.
strings -el build-windows/kurun/kurun.exe | grep -qx OriginalFilename
check $? "kurun.exe carries its version information"
x86_64-w64-mingw32-objdump -h build-windows/kurun/kurun.exe | grep -q '\.rsrc'
check $? "kurun.exe carries its resources (the icon)"
if [ -f build-windows-obj/test-signing/cert.pem ]; then
    osslsigncode verify -CAfile build-windows-obj/test-signing/cert.pem \
        -in build-windows/kurun/kurun.exe >/dev/null 2>&1
    check $? "kurun.exe is signed (with the build's test certificate)"
    osslsigncode verify -CAfile build-windows-obj/test-signing/cert.pem \
        -in build-windows/kurun.msi >/dev/null 2>&1
    check $? "kurun.msi is signed (with the build's test certificate)"
fi
for f in README.txt Qt-LGPL-3.0.txt GPL-3.0.txt kurun.txt Qt-freetype.txt Qt-harfbuzz-ng.txt \
    Qt-libpng.txt Qt-pcre2.txt Qt-zlib.txt mingw-w64-x86-64-dev.txt; do
    [ -s "$work/kurun/LICENSES/$f" ] || { echo "missing LICENSES/$f"; false; }
done
check $? "LICENSES holds the program's, Qt's and its parts' and MinGW's notices"

# Speech: SAPI is asked for a Japanese voice and let go of without a wait. Wine's SAPI lists a
# voice of its own but cannot set one (SetVoice is a stub there), so none is taken under wine.
cmake --build build-windows-obj --target winprobe >/dev/null 2>&1 &&
    probe=$(timeout 60 wine build-windows-obj/winprobe.exe speech 2>/dev/null | tr -d '\r') &&
    closed=$(sed -n 's/^closed in \([0-9]*\) ms$/\1/p' <<<"$probe") && [ -n "$closed" ] &&
    [ "$closed" -lt 2000 ]
check $? "SAPI is asked for a Japanese voice ($(grep -E '^(voices|opened|spoke)' <<<"${probe:-}" | tr '\n' ' ')) and let go of at once"

# Check boxes at the window's scale: the style the program sets draws the indicator as large as
# the scaled metric (Windows' own style drew its 13-pixel theme part at any scale).
style=$(timeout 60 wine build-windows-obj/winprobe.exe style 2>/dev/null | tr -d '\r')
read -r _ indicator _ drawn <<<"$(grep '^indicator ' <<<"$style")"
[ -n "${drawn:-}" ] && [ $((drawn * 3)) -ge $((indicator * 2)) ]
check $? "a check box's indicator grows with the scale ($(tr '\n' ' ' <<<"$style"))"

# The installer. Settings a run before left in this prefix's account would hide a failed save.
wineserver -k 2>/dev/null || true
c="$WINEPREFIX/drive_c"
appdata="$c/users/$(id -un)/AppData/Roaming/kurun"
rm -rf "$appdata" "$c/klass"
installed="$c/Program Files/kurun"
# Per machine (ALLUSERS=1), Windows puts the entry in the common Start menu; wine's msi always
# uses the account's (its ProgramMenuFolder ignores ALLUSERS), so either is taken there.
startmenu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs"
[ -d "$startmenu" ] || mkdir -p "$startmenu"
usermenu="$c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
code=$(msiinfo export build-windows/kurun.msi Property | awk -F'\t' '$1 == "ProductCode" {print $2}' | tr -d '\r')
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$code"
cp build-windows/kurun.msi "$work/"
msi="$(winepath -w "$work/kurun.msi")"

# Saves the settings with 初期値として登録する from the window WINDOW, as above.
save_settings() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key alt+t
    sleep 0.5
    xdotool key s
    local d
    d=$(timeout 10 xdotool search --sync --onlyvisible --name '問題の設定' | head -1) || true
    [ -n "$d" ] || return 1
    sleep 0.5
    xdotool key Tab Tab Tab Tab Tab Tab Tab Tab space
    sleep 0.5
    xdotool key Return
}
# Waits until FILE exists (at most 20 s).
wait_file() {
    for _ in $(seq 200); do [ -e "$1" ] && return 0; sleep 0.1; done
    return 1
}
# Starts the program as the Start menu's entry does and prints its window.
start_from_menu() {
    (cd "$work" && exec wine start /wait "$(winepath -w "$lnk")") >/dev/null 2>&1 &
    pids+=($!)
    timeout 120 xdotool search --sync --onlyvisible --name 'ポポラン' | head -1
}

# A kept prefix may hold this build from a run that stopped half-way.
timeout 300 wine msiexec /x "$msi" /qn >/dev/null 2>&1
start=$(date +%s.%N)
timeout 300 wine msiexec /i "$msi" /qn >/dev/null 2>&1
check $? "msiexec /i kurun.msi /qn installs silently"
[ -f "$installed/kurun.exe" ] && [ -d "$installed/fonts" ] && [ -s "$installed/LICENSES/README.txt" ] &&
    [ ! -e "$installed/PORTABLE.txt" ]
check $? "the program, its fonts and LICENSES are in C:\\Program Files\\kurun"
msiinfo export build-windows/kurun.msi Property | tr -d '\r' | grep -qx $'ALLUSERS\t1' &&
    msiinfo export build-windows/kurun.msi Shortcut | tr -d '\r' | grep -q $'^StartMenu\tProgramMenuFolder\t'
check $? "the MSI is per machine (ALLUSERS=1) with its entry in the Start menu's programs"
lnk="$startmenu/ポポラン.lnk"
[ -f "$lnk" ] || lnk="$usermenu/ポポラン.lnk"
[ -f "$lnk" ]
check $? "the Start menu has ポポラン"
# reg query prints in the console's code page: the exported key is UTF-16.
wine reg export "$uninstall_key" "$work/uninstall.reg" /y >/dev/null 2>&1 &&
    iconv -f UTF-16 -t UTF-8 "$work/uninstall.reg" | tr -d '\r' | grep -qx '"DisplayName"="ポポラン"'
check $? "the uninstall entry ポポラン is there"
window=$(start_from_menu) || true
check $([ -n "$window" ] && echo 0 || echo 1) "the Start menu's entry starts the program"
if [ -n "$window" ]; then
    echo "window after $(echo "$(date +%s.%N) - $start" | bc) s from msiexec /qn"
    sleep 2
    shot 08-installed.png
    save_settings "$window"
    wait_file "$appdata/NOBARIK.SET"
    check $? "the account's settings go to %APPDATA%\\kurun"
    [ ! -e "$installed/NOBARIK.SET" ]
    check $? "nothing is written into Program Files"
fi
wineserver -k 2>/dev/null || true

# KURUN_HOME names a class folder for this start (a share's path as well): the file goes there.
rm -rf "$c/klass-home"
mkdir -p "$c/klass-home"
window=$(KURUN_HOME='C:\klass-home' start_from_menu) || true
[ -n "$window" ] && sleep 2 && save_settings "$window" && wait_file "$c/klass-home/NOBARIK.SET"
check $? "with KURUN_HOME, the settings go to that folder"
wineserver -k 2>/dev/null || true

# ClassFolder= in %PROGRAMDATA%\kurun\kurun.ini, a Windows path as IT writes it ("\t" no tab).
rm -rf "$c/temp-klass"
mkdir -p "$c/temp-klass" "$c/ProgramData/kurun"
printf '[General]\r\nClassFolder=C:\\temp-klass\r\n' >"$c/ProgramData/kurun/kurun.ini"
window=$(start_from_menu) || true
[ -n "$window" ] && sleep 2 && save_settings "$window" && wait_file "$c/temp-klass/NOBARIK.SET"
check $? "with ClassFolder=C:\\temp-klass in %PROGRAMDATA%\\kurun\\kurun.ini, the settings go there"
wineserver -k 2>/dev/null || true
rm -f "$c/ProgramData/kurun/kurun.ini"

timeout 300 wine msiexec /x "$msi" /qn >/dev/null 2>&1
check $? "msiexec /x kurun.msi /qn uninstalls silently"
[ ! -e "$installed" ] && [ ! -e "$startmenu/ポポラン.lnk" ] && [ ! -e "$usermenu/ポポラン.lnk" ]
check $? "the program's folder and its Start menu entry are gone"
! wine reg query "$uninstall_key" >/dev/null 2>&1
check $? "the uninstall entry is gone"
[ -s "$appdata/NOBARIK.SET" ]
check $? "the account's settings stay"

# A class folder given at install: the teacher's file goes there.
mkdir -p "$c/klass"
timeout 300 wine msiexec /i "$msi" /qn 'CLASSFOLDER=C:\klass' >/dev/null 2>&1
wine reg query 'HKLM\Software\Popolan\kurun' /v ClassFolder 2>/dev/null | tr -d '\r' | grep -qi 'C:\\klass'
check $? "CLASSFOLDER=C:\\klass is kept for the program"
window=$(start_from_menu) || true
[ -n "$window" ] && sleep 2 && save_settings "$window" && wait_file "$c/klass/NOBARIK.SET"
check $? "with a class folder, the settings go there"
wineserver -k 2>/dev/null || true

# A newer version over it, with no properties: a major upgrade that keeps the class folder
# given before, and every settings file.
version=$(sed -nE 's/^project\(kurun VERSION ([0-9]+)\.([0-9]+)\.([0-9]+).*/\1.\2.\3/p' CMakeLists.txt)
kurun_make_msi build-windows-obj/msi-files "${version%.*}.$((${version##*.} + 1))" \
    build-windows-obj/kurun.ico "$work/kurun-next.msi" >/dev/null
next_code=$(msiinfo export "$work/kurun-next.msi" Property | awk -F'\t' '$1 == "ProductCode" {print $2}' | tr -d '\r')
before=$(md5sum <"$c/klass/NOBARIK.SET")
timeout 300 wine msiexec /i "$(winepath -w "$work/kurun-next.msi")" /qn >/dev/null 2>&1
check $? "a newer kurun.msi installs silently over the old"
! wine reg query "$uninstall_key" >/dev/null 2>&1 &&
    wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$next_code" >/dev/null 2>&1
check $? "the upgrade replaces the old version's entry by its own"
wine reg query 'HKLM\Software\Popolan\kurun' /v ClassFolder 2>/dev/null | tr -d '\r' | grep -qi 'C:\\klass' &&
    [ -f "$installed/kurun.exe" ] && [ "$(md5sum <"$c/klass/NOBARIK.SET")" = "$before" ] &&
    [ -s "$appdata/NOBARIK.SET" ]
check $? "the upgrade keeps the class folder given before and the settings"
msi="$(winepath -w "$work/kurun-next.msi")"
timeout 300 wine msiexec /x "$msi" /qn >/dev/null 2>&1
[ ! -e "$installed" ] && ! wine reg query 'HKLM\Software\Popolan\kurun' /v ClassFolder >/dev/null 2>&1
check $? "the uninstall takes the class folder's entry too, and leaves its files ($(ls "$c/klass" | tr '\n' ' '))"

# The class's defaults: %PROGRAMDATA%\kurun\NOBARIK.SET gives a start whose account has none.
rm -rf "$appdata"
mkdir -p "$c/ProgramData/kurun"
rm -f "$c/ProgramData/kurun/NOBARIK.SET"
folders() { timeout 60 wine build-windows-obj/winprobe.exe folders 2>/dev/null | tr -d '\r'; }
without=$(folders)
cp "$c/klass/NOBARIK.SET" "$c/ProgramData/kurun/NOBARIK.SET"
with=$(folders)
rm -f "$c/ProgramData/kurun/NOBARIK.SET"
grep -qx 'used 0' <<<"$without" && grep -qx 'used 1' <<<"$with" &&
    grep -qx 'class C:\\ProgramData\\kurun' <<<"$with" &&
    grep -qix 'settings C:\\users\\.*\\AppData\\Roaming\\kurun' <<<"$with"
check $? "%PROGRAMDATA%\\kurun\\NOBARIK.SET gives the start where %APPDATA%\\kurun has none ($(tr '\n' ' ' <<<"$with"))"
exit $((failures > 0))
