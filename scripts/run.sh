#!/usr/bin/env bash
# Sets up, builds and starts ポポラン. The settings file NOBARIK.SET is kept in the folder the
# program is started from (KURUN_HOME, by default ~/.local/share/kurun).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/build.sh"
home="${KURUN_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/kurun}"
mkdir -p "$home"
cd "$home"
exec "$here/build/kurun" "$@"
