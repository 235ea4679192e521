#!/bin/sh
# Installs into a scratch root that already holds a file of someone else, twice (the second
# install replaces only its own files), runs cpack (which rewrites install_manifest.txt),
# uninstalls, and expects exactly the scratch root as before. An install over a file of the
# program's that it did not put there itself is refused and changes nothing.
set -eu
cmake="$1" cpack="$2" build="$3" source="$4" out="$5"
rm -rf "$out"
mkdir -p "$out/root/usr/share/applications"
echo other >"$out/root/usr/share/applications/other.desktop"
before="$(cd "$out/root" && find . | sort)"
install_into() {
    KURUN_INSTALL_MANIFEST="$out/manifest.txt" DESTDIR="$out/root" \
        "$cmake" --install "$build" --prefix "$1" >"$out/install.log" 2>&1
}
install_into /usr
install_into /usr
test -x "$out/root/usr/bin/kurun"
"$cpack" --config "$build/CPackConfig.cmake" -B "$out/package" >/dev/null
"$cmake" -DKURUN_MANIFEST="$out/manifest.txt" -P "$source/packaging/uninstall.cmake" >/dev/null
after="$(cd "$out/root" && find . | sort)"
if [ "$before" != "$after" ]; then
    echo "left after the uninstall, or removed though not installed:"
    printf '%s\n' "$before" >"$out/before" && printf '%s\n' "$after" >"$out/after"
    diff "$out/before" "$out/after" || true
    exit 1
fi
test "$(cat "$out/root/usr/share/applications/other.desktop")" = other
test ! -e "$out/manifest.txt"

# A kurun-start of someone else's in the prefix: refused before anything is written.
mkdir -p "$out/root/opt/bin"
echo 'theirs' >"$out/root/opt/bin/kurun-start"
before="$(cd "$out/root" && find . | sort)"
if install_into /opt; then
    echo "installed over a file that was there before"
    exit 1
fi
grep -q "opt/bin/kurun-start" "$out/install.log"
test "$(cat "$out/root/opt/bin/kurun-start")" = theirs
test "$(cd "$out/root" && find . | sort)" = "$before"
test ! -e "$out/manifest.txt"
