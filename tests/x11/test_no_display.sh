#!/bin/sh
# Started where no display can be opened, the program says so in one line
# on stderr and exits with code 1; it does not abort.
# Usage: test_no_display.sh path/to/tervalo
set -u
program=$1
. "$(dirname "$0")/../shared/harness.sh"
scratch

one_clear_line() { # the environment to start in
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$@" "$program" >"$work/out" 2>"$work/err" </dev/null
    status=$?
    sed 's/^/  stderr: /' "$work/err"
    [ "$status" = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] && grep -q 'display' "$work/err" && [ ! -s "$work/out" ]
}

check "DISPLAY not set: one line, exit code 1" one_clear_line -u DISPLAY
check "DISPLAY naming no server: one line, exit code 1" one_clear_line DISPLAY=:$((300 + $$ % 100))
finish
