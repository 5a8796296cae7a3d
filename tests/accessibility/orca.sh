#!/bin/sh
# The built program used with Orca, the screen reader itself, as a blind
# user works: keys on the keypad, what Orca speaks taken from its debug log,
# in a session of Orca's own (orcasession.sh).
# Usage: orca.sh path/to/tervalo path/to/wmdelete
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../shared/harness.sh"
own_dbus_session "$@"
for_program "$@"
. "$here/orcasession.sh"

# Once Orca listens, the program starts as from a menu.
start_orca

orca_said_title() { # waits up to 10 s for Orca to say the window's title
    for _ in $(seq 200); do
        grep -q "SPEECH OUTPUT: .*Tervalo Quiroval" "$work/orca.log" && return 0
        sleep 0.05
    done
    return 1
}
# Should Orca still say nothing of the window, a user would start the
# program again: up to three starts.
for start in 1 2 3; do
    start_tervalo env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>>"$work/stderr"
    orca_said_title && break
    [ "$start" = 3 ] && break
    echo "Orca said nothing of the program's window: it is started again"
    close_tervalo
    kill "$tervalo" 2>/dev/null
    sleep 1
done

# Debian's pyatspi and its GObject bindings belong to Debian's own Python.
env -C "$here/.." /usr/bin/python3 -B -m accessibility.orca "$work/orca.log"
result=$?

close_tervalo
[ "${status:-}" = 0 ] || { echo "FAILED: the program did not end cleanly (${status:-still running})"; result=1; }
kill "$tervalo" 2>/dev/null
if [ "$result" != 0 ]; then
    echo "--- what Orca logged last:"
    tail -n 60 "$work/orca.log"
fi
exit "$result"
