#!/bin/sh
# Builds the .deb into a folder of its own and has lintian check it: no error, no warning.
set -eu
cpack="$1" config="$2" out="$3"
rm -rf "$out"
mkdir -p "$out"
"$cpack" --config "$config" -B "$out"
lintian --fail-on error,warning --display-info "$out"/*.deb
