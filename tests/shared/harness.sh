# Shared by the shell tests and scripts: checks that are counted, a virtual
# X server of its own, a D-Bus session of its own, and waiting for a program
# to end. Meant to be sourced.

passed=0
failed=0

# check DESCRIPTION COMMAND...: runs the command, counts and reports it.
check() {
    what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $what"
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}

# finish: the closing count, and the exit code that goes with it.
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" = 0 ]
    exit
}

# for_program "$@": what the tests of the built program are given
# (path/to/tervalo path/to/wmdelete [path/to/globe.png]): $program,
# $wmdelete (closes a window as a window manager's close box does), $globe.
# shellcheck disable=SC2034 # for the scripts that source this
for_program() {
    program=$1
    wmdelete=$2
    globe=${3:-}
}

# start_xvfb [WIDTHxHEIGHT]: starts Xvfb on a display it picks as free,
# exports DISPLAY and sets $xvfb to its process id once it takes connections.
start_xvfb() {
    xvfb_display=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1:-1600x1000}x24" -nolisten tcp 3>"$xvfb_display" >/dev/null 2>&1 &
    # shellcheck disable=SC2034 # for the scripts that source this
    xvfb=$!
    for _ in $(seq 200); do
        [ -s "$xvfb_display" ] && break
        sleep 0.05
    done
    DISPLAY=:$(cat "$xvfb_display")
    export DISPLAY
    rm -f "$xvfb_display"
    # Told the number, a client may still find the server not answering
    # yet; so the first client here is one that can try again.
    for _ in $(seq 200); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.05
    done
}

# start_openbox: starts the window manager on DISPLAY ($wm) and returns
# once it manages the screen. Now and then, on a busy machine, it cannot
# open a display just started and ends at once; it is then started again,
# as without it windows are never activated and a screen reader hears none.
start_openbox() {
    for _ in 1 2 3; do
        openbox >/dev/null 2>&1 &
        wm=$!
        for _ in $(seq 200); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
            kill -0 "$wm" 2>/dev/null || break
            sleep 0.05
        done
        kill "$wm" 2>/dev/null
        echo "openbox did not start: it is started again"
    done
    return 1
}

# wait_for_exit PID: waits up to 5 s for it to end; sets $status to its exit
# code, or leaves it empty if it is still running.
wait_for_exit() {
    status=
    for _ in $(seq 100); do
        # shellcheck disable=SC2034 # for the scripts that source this
        kill -0 "$1" 2>/dev/null || { wait "$1"; status=$?; return; }
        sleep 0.05
    done
}

# start_tervalo COMMAND...: starts the program in the background ($tervalo)
# and waits up to 20 s for its main window, titled Tervalo Quiroval, on the
# X server DISPLAY names ($main; empty if none came). With env in front for
# a setting of its own; redirected as a whole for its output.
start_tervalo() {
    "$@" &
    tervalo=$!
    main=$(timeout 20 xdotool search --sync --name '^Tervalo Quiroval$' | head -n 1)
}

# close_tervalo: closes the main window as a window manager's close box does
# ($wmdelete) and waits for the program to end ($status, as wait_for_exit).
close_tervalo() {
    # shellcheck disable=SC2154 # wmdelete: set by the script that sources this
    [ -n "$main" ] && "$wmdelete" "$main"
    wait_for_exit "$tervalo"
}

# answered WHAT: checks that WHAT, just done, opened a notice (a window
# titled tervalo) within 10 s, and that Enter closes it.
answered() {
    notice=$(timeout 10 xdotool search --sync --name '^tervalo$' | head -n 1)
    check "$1 opens a notice titled tervalo" test -n "$notice"
    [ -n "$notice" ] || return 0
    xdotool key Return
    check "Enter closes the notice" gone "$notice"
}

# gone WINDOW: true once the X window is no longer mapped (waits up to 5 s).
gone() {
    for _ in $(seq 100); do
        xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.05
    done
    return 1
}

# same_bytes FIRST SECOND: true if the two files are the same bytes; prints
# both hashes, and where they differ by diffoscope when they do.
same_bytes() {
    sha256sum "$1" "$2" | sed 's/^/  /'
    cmp -s "$1" "$2" && return 0
    diffoscope --text - "$1" "$2" 2>&1 | head -n 80
    return 1
}

# scratch: $work, a new folder that goes at exit.
scratch() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# second_copy TOP: copies the source tree at TOP to another path, in a
# folder of its own that goes on exit; sets $work (that folder) and $other
# (the copy), for a second build to compare with the first.
second_copy() {
    scratch
    other="$work/another/path/tervalo"
    sh "$1/scripts/copy-source.sh" "$other"
}

# own_dbus_session "$@": runs the calling script again, once, inside a D-Bus
# session of its own, so that the desktop's buses are left alone.
own_dbus_session() {
    [ -n "${TERVALO_OWN_DBUS:-}" ] && return
    TERVALO_OWN_DBUS=1 exec dbus-run-session -- sh "$0" "$@"
}
