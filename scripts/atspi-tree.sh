#!/usr/bin/env bash
# Shows what a screen reader (Orca) is told of ポポラン: starts the program under Xvfb and
# openbox on a private D-Bus session with the AT-SPI bus, at a fixed time of day, and prints
# its accessibility tree through python3-pyatspi.
set -euo pipefail
cd "$(dirname "$0")/.."
KURUN_EXTRA_PACKAGES="xvfb openbox at-spi2-core python3-pyatspi dbus faketime" scripts/setup.sh
[ -x build/kurun ] || scripts/build.sh
exec dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    Xvfb :93 -screen 0 1366x768x24 -nolisten tcp &
    xvfb=$!
    sleep 1
    export DISPLAY=:93 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    openbox >/dev/null 2>&1 &
    home=$(mktemp -d)
    KURUN_HOME=$home faketime "2026-12-21 15:44:00" build/kurun >/dev/null 2>&1 &
    kurun=$!
    status=0
    /usr/bin/python3 tools/atspi_tree.py kurun || status=$?
    kill $kurun $xvfb 2>/dev/null || true
    rm -rf "$home"
    exit $status
'
