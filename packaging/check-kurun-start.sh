#!/bin/sh
# Runs kurun-start (beside a stand-in for kurun that prints the folder it was started in) with
# good and bad folders: a bad one stops it with a message on stderr and in a box where a
# desktop is there (a stand-in zenity notes what it was asked to show), and no folder is ever
# made outside the account's home.
set -u
source="$1" out="$2"
rm -rf "$out"
mkdir -p "$out/bin" "$out/tools" "$out/home" "$out/shared"
cp "$source/packaging/kurun-start" "$out/bin/kurun-start"
printf '#!/bin/sh\npwd\n' >"$out/bin/kurun"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/zenity.args"\n' "$out" >"$out/tools/zenity"
chmod +x "$out/bin/kurun-start" "$out/bin/kurun" "$out/tools/zenity"
: >"$out/plain"
long="$out/shared/$(printf '%0300d' 0)"
failures=0

# run NAME EXPECTED-STATUS EXPECTED-FOLDER-OR-MESSAGE ENV...
run() {
    name="$1" status="$2" expect="$3"
    shift 3
    rm -f "$out/zenity.args"
    env -i PATH="$out/tools:/usr/bin:/bin" "$@" "$out/bin/kurun-start" >"$out/stdout" 2>"$out/stderr"
    got=$?
    problem=
    if [ "$got" != "$status" ]; then problem="exit status $got, not $status"; fi
    if [ "$status" = 0 ] && [ "$(cat "$out/stdout")" != "$expect" ]; then
        problem="ran in $(cat "$out/stdout"), not $expect"
    fi
    if [ "$status" != 0 ]; then
        grep -q "^kurun-start: ポポランを始められません。.*$expect" "$out/stderr" ||
            problem="stderr: $(cat "$out/stderr")"
        case " $* " in
        *" DISPLAY="*)
            grep -q "$expect" "$out/zenity.args" 2>/dev/null || problem="no box with the message"
            ;;
        esac
        [ ! -s "$out/stdout" ] || problem="the program ran"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $name: $problem"
        failures=$((failures + 1))
    fi
}

run "default folder, made in the home" 0 "$out/home/.local/share/kurun" HOME="$out/home"
run "XDG_DATA_HOME inside the home" 0 "$out/home/data/kurun" HOME="$out/home" \
    XDG_DATA_HOME="$out/home/data"
run "an existing class folder" 0 "$out/shared" HOME="$out/home" KURUN_HOME="$out/shared"
run "HOME unset" 1 "HOME" DISPLAY=:99
run "HOME empty, as root" 1 "HOME" HOME=
run "a class folder that is not there" 1 "$out/shared/class" HOME="$out/home" \
    KURUN_HOME="$out/shared/class" DISPLAY=:99
run "a data folder outside the home" 1 "$out/shared/data/kurun" HOME="$out/home" \
    XDG_DATA_HOME="$out/shared/data"
run "a folder under a plain file" 1 "$out/plain/kurun" HOME="$out" KURUN_HOME="$out/plain/kurun" \
    DISPLAY=:99
run "a name too long to enter" 1 "$long" HOME="$out/home" KURUN_HOME="$long"
run "a way out of the home" 1 "$out/home/../shared/x" HOME="$out/home" \
    KURUN_HOME="$out/home/../shared/x"
# Only where nothing is there yet, and then nothing may be there after.
if [ ! -e /.local ]; then
    run "a home of / itself" 1 "/.local/share/kurun" HOME=/
    if [ -e /.local ]; then
        echo "FAIL: /.local was made"
        failures=$((failures + 1))
    fi
fi
for made in "$out/shared/class" "$out/shared/data" "$out/shared/x"; do
    if [ -e "$made" ]; then
        echo "FAIL: $made was made"
        failures=$((failures + 1))
    fi
done
[ "$failures" = 0 ]
