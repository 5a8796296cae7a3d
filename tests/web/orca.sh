#!/bin/sh
# The site used with Orca, the screen reader itself, as a blind pupil works:
# keys alone, what Orca speaks taken from its debug log, in a session of
# Orca's own (orcasession.sh); in Chromium (its processor slowed that many
# times, if asked), Firefox ESR or WebKitGTK (showpage.mjs).
# TERVALO_TANK_ROUNDS: the tank's notice that many times more, counted.
# Usage: orca.sh path/to/site [chromium [slowdown] | firefox | webkit]
#        (with the npm packages installed beside it)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../shared/harness.sh"
own_dbus_session "$@"
site=$(cd "$1" && pwd)
. "$here/../accessibility/orcasession.sh"

start_orca 1400x900
engine=${2:-chromium}
node "$here/showpage.mjs" "$site" "$engine" "${3:-1}" >"$work/page.out" 2>&1 &
pids="$pids $!"
for _ in $(seq 2400); do
    grep -q started "$work/page.out" && break
    sleep 0.05
done

# Debian's pyatspi belongs to Debian's own Python.
env -C "$here/.." /usr/bin/python3 -B -m web.orca_page "$work/orca.log" "$engine" \
    ${TERVALO_TANK_ROUNDS:-}
result=$?
if [ "$result" != 0 ]; then
    echo "--- the page said:"
    cat "$work/page.out"
    echo "--- what Orca logged last:"
    tail -n 60 "$work/orca.log"
fi
exit "$result"
