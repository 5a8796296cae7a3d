#!/bin/sh
# The built program in a Wayland session, as Debian 12 and 13 start one by
# default: Weston with XWayland, in a virtual X server that gives it a
# screen, a pointer and a keyboard. Unless the user chose a platform, the
# program runs through XWayland, so its window is framed by the compositor
# and placed at 325,81 as on X11; a click on a mark goes through the
# compositor and opens its notice. A user's own choice still wins.
# Usage: test_wayland.sh path/to/tervalo path/to/wmdelete path/to/globe.png
set -u
. "$(dirname "$0")/../shared/harness.sh"
. "$(dirname "$0")/../shared/wateruses.sh"
for_program "$@"

work=$(mktemp -d)
chmod 700 "$work"
weston=
tervalo=
cleanup() {
    kill $tervalo $weston 2>/dev/null
    [ -n "$weston" ] && wait "$weston" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The compositor's screen is the virtual X server's: output pixels are
# screen pixels, and xdotool's pointer and keys reach Weston as a seat's.
start_xvfb 1700x1100
screen=$DISPLAY
export XDG_RUNTIME_DIR="$work"
weston --backend=x11-backend.so --use-pixman --xwayland --socket=tervalo-test \
    --width=1600 --height=1040 --log="$work/weston.log" >/dev/null 2>&1 &
weston=$!
xwayland=
for _ in $(seq 100); do
    xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null)
    [ -n "$xwayland" ] && [ -S "$work/tervalo-test" ] && break
    sleep 0.05
done
check "Weston starts, with XWayland on $xwayland" test -n "$xwayland"
[ -n "$xwayland" ] || { tail "$work/weston.log"; finish; }

# The compositor draws its own pointer: in a corner, clear of the window.
DISPLAY=$screen xdotool mousemove 1590 1030

# A Wayland session as the desktop sets it up.
session() {
    env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=tervalo-test DISPLAY="$xwayland" "$@"
}
# The harness finds and closes the program's window on XWayland's display;
# the compositor's screen is named where it is used.
DISPLAY=$xwayland
start_tervalo session "$program" 2>"$work/stderr"
check "its window is an X11 window of XWayland" test -n "$main"
[ -n "$main" ] || { sed 's/^/  stderr: /' "$work/stderr"; finish; }

# Where the compositor put it: its frame at 325,81, as an X11 window manager
# does, so the client area lies just inside, below the title bar; and the
# window's pixels there on the screen.
# shellcheck disable=SC2046 # two numbers, split on purpose
set -- $(DISPLAY=$xwayland xwininfo -id "$main" | awk '/Absolute upper-left [XY]/ { printf "%s ", $4 }')
X=$1
Y=$2
check "the compositor frames it at 325,81: its client area at $X,$Y, inside the frame" \
    test "$X" -ge 325 -a "$X" -le 341 -a "$Y" -ge 81 -a "$Y" -le 121
convert "$globe" -crop 458x342+0+0 +repage -alpha off "$work/expected.png"
globe_shown() {
    for _ in $(seq 40); do
        DISPLAY=$screen import -window root -crop "458x342+$((X + 488))+$((Y + 456))" +repage "$work/shown.png"
        differ=$(compare -metric AE "$work/shown.png" "$work/expected.png" null: 2>&1)
        [ "$differ" = 0 ] && return 0
        sleep 0.05
    done
    echo "  pixels that differ: $differ"
    return 1
}
check "the screen shows it there: the globe's pixels where its box is" globe_shown
[ -n "${TERVALO_WAYLAND_SHOT:-}" ] && DISPLAY=$screen import -window root "$TERVALO_WAYLAND_SHOT"

# A click on "D" through the compositor's pointer, Enter through its keyboard.
read -r dx dy <<EOF_D
$(use_at D)
EOF_D
DISPLAY=$screen xdotool mousemove $((X + dx)) $((Y + dy)) click 1
notice=$(DISPLAY=$xwayland timeout 10 xdotool search --sync --name '^tervalo$' | head -n 1)
check "a click on D opens a notice titled tervalo" test -n "$notice"
closed() {
    for _ in $(seq 100); do
        DISPLAY=$xwayland xwininfo -id "$notice" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.05
    done
    return 1
}
if [ -n "$notice" ]; then
    DISPLAY=$screen xdotool key Return
    check "Enter closes it" closed
fi
close_tervalo
check "closing the window ends the program with exit code 0 (got ${status:-still running})" test "$status" = 0
tervalo=

# Asked for Wayland itself, it runs as a Wayland client: no X11 window.
QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=tervalo-test DISPLAY="$xwayland" \
    "$program" 2>"$work/stderr" &
tervalo=$!
sleep 2
check "with QT_QPA_PLATFORM=wayland it runs as a Wayland client" \
    sh -c '! DISPLAY=$1 xdotool search --name "^Tervalo Quiroval\$" >/dev/null && kill -0 $2' - "$xwayland" "$tervalo"
finish
