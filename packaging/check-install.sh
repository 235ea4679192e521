#!/bin/sh
# Installs into a scratch root that already holds a file of someone else, runs cpack (which
# rewrites install_manifest.txt), uninstalls, and expects exactly the scratch root as before.
set -eu
cmake="$1" cpack="$2" build="$3" source="$4" out="$5"
rm -rf "$out"
mkdir -p "$out/root/usr/share/applications"
echo other >"$out/root/usr/share/applications/other.desktop"
before="$(cd "$out/root" && find . | sort)"
KURUN_INSTALL_MANIFEST="$out/manifest.txt" DESTDIR="$out/root" \
    "$cmake" --install "$build" --prefix /usr >/dev/null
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
