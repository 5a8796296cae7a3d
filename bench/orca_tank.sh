#!/bin/sh
# How often Orca says the tank's notice once when it follows the car's, in
# the web page: the page's Orca test, then the car's notice and the tank's
# that many times more, in Chromium slowed as asked, in Firefox ESR or in
# WebKitGTK. With --busy, two processes keep the machine's cores busy
# meanwhile. Prints the count as a check line.
# Usage: bench/orca_tank.sh [--busy] path/to/site rounds [chromium [slowdown] | firefox | webkit]
set -u
here=$(cd "$(dirname "$0")" && pwd)
busy=
if [ "${1:-}" = --busy ]; then
    shift
    sh -c 'while :; do :; done' & busy="$busy $!"
    sh -c 'while :; do :; done' & busy="$busy $!"
fi
site=$1
rounds=$2
shift 2
TERVALO_TANK_ROUNDS=$rounds sh "$here/../tests/web/orca.sh" "$site" "$@" | grep -E "^(ok|FAILED|[0-9]+ passed)"
status=$?
# shellcheck disable=SC2086 # a list of process ids
[ -n "$busy" ] && kill $busy
exit $status
