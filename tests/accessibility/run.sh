#!/bin/sh
# The built program through the desktop's accessibility bus (AT-SPI), as a
# screen reader such as Orca uses it: its own D-Bus session, a virtual X
# server, the accessibility bus and registry, and a client that reads and
# presses the tree (screenreader.py). Usage: run.sh path/to/tervalo path/to/wmdelete
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../shared/harness.sh"
own_dbus_session "$@"
for_program "$@"

launcher=
tervalo=
trap 'kill $tervalo $launcher $xvfb 2>/dev/null' EXIT
start_xvfb
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!

start_tervalo env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"

# Debian's pyatspi belongs to Debian's own Python.
env -C "$here/.." /usr/bin/python3 -B -m accessibility.screenreader
result=$?

close_tervalo
[ "${status:-}" = 0 ] || { echo "FAILED: the program did not end cleanly (${status:-still running})"; result=1; }
tervalo=
exit "$result"
