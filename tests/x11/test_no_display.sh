#!/bin/sh
# Started where no display can be opened, the program says so in one line
# on stderr and exits with code 1; it does not abort.
# Usage: test_no_display.sh path/to/tervalo
set -u
program=$1
passed=0
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

try() { # description, then the environment to start in
    what=$1
    shift
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$@" "$program" >"$work/out" 2>"$work/err" </dev/null
    status=$?
    lines=$(wc -l <"$work/err")
    if [ "$status" = 1 ] && [ "$lines" = 1 ] && grep -q 'display' "$work/err" && [ ! -s "$work/out" ]; then
        passed=$((passed + 1))
        echo "ok: $what: $(cat "$work/err")"
    else
        failed=$((failed + 1))
        echo "FAILED: $what: exit code $status, $lines lines on stderr:"
        cat "$work/err"
    fi
}

try "DISPLAY not set" -u DISPLAY
try "DISPLAY naming no server" DISPLAY=:$((300 + $$ % 100))

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
