#!/bin/sh
# Runs kurun-classfolder on class folders set up well and badly: the README's set-up passes,
# each fault is named and fails.
set -u
source="$1" out="$2"
rm -rf "$out"
mkdir -p "$out"
failures=0

# check NAME EXPECTED-STATUS EXPECTED-TEXT: runs it on $out/c, then empties $out/c.
check() {
    "$source/packaging/kurun-classfolder" "$out/c" >"$out/said" 2>&1
    got=$?
    if [ "$got" != "$2" ] || ! grep -q -- "$3" "$out/said"; then
        echo "FAIL $1: exit $got"
        cat "$out/said"
        failures=$((failures + 1))
    fi
    chmod -R u+rwx "$out/c" 2>/dev/null
    rm -rf "$out/c"
}
mine=$(id -un)

install -d -m 2775 "$out/c" && install -d -m 3773 "$out/c/kiroku" &&
    install -d -m 2750 "$out/c/kiroku/$mine"
check "the README's set-up" 0 "no problems found"

install -d -m 2775 "$out/c"
check "no kiroku" 1 "no kiroku folder"

install -d -m 2775 "$out/c" "$out/elsewhere" && ln -s "$out/elsewhere" "$out/c/kiroku"
check "kiroku a link" 1 "kiroku is a link"

install -d -m 2775 "$out/c" && install -d -m 0777 "$out/c/kiroku"
check "others write kiroku, no sticky bit" 1 "without the sticky bit: the program refuses"

install -d -m 2775 "$out/c" && install -d -m 3777 "$out/c/kiroku"
check "every account lists kiroku" 1 "every account can list"

install -d -m 2775 "$out/c" && install -d -m 3773 "$out/c/kiroku" &&
    install -d -m 2770 "$out/c/kiroku/$mine"
check "an account's folder others may write" 1 "others may write kiroku/$mine"

if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
    install -d -m 2775 "$out/c" && install -d -m 3773 "$out/c/kiroku" &&
        install -d -o nobody -m 2750 "$out/c/kiroku/$mine"
    check "a folder in another's name" 1 "belongs to nobody, not to $mine"
fi
[ "$failures" = 0 ]
