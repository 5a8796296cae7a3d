#!/bin/sh
# The built program used with the keyboard alone, in a real X server with a
# window manager, keys typed with xdotool: Tab reaches the marks with a ring
# round the one it is on, Space presses it, Enter closes its notice, and the
# keyboard is then back on Reiniciar, whose Space clears the total.
# Usage: test_keyboard.sh path/to/tervalo path/to/wmdelete
set -u
. "$(dirname "$0")/../shared/harness.sh"
for_program "$@"

tervalo=
wm=
work=$(mktemp -d)
trap 'kill $tervalo $wm $xvfb 2>/dev/null; [ -n "${TERVALO_KEEP:-}" ] && cp -r "$work" "$TERVALO_KEEP"; rm -rf "$work"' EXIT
start_xvfb
check "a window manager manages the screen" start_openbox

start_tervalo "$program"
check "the main window appears" test -n "$main"
[ -n "$main" ] || finish
# Where its client area is on the screen, inside the manager's frame.
X=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left Y: *//p')
echo "client area at $X,$Y"
xdotool windowactivate --sync "$main" 2>/dev/null

# Areas of the window, as the screen shows them: round the "D" mark
# (888,216) with room for its ring, and the total (120,382).
look() { # name area: saves the area of the screen, once it has settled
    import -window root -crop "$2" +repage "$work/$1.png"
}
around_d="33x43+$((X + 880))+$((Y + 208))"
total="80x30+$((X + 120))+$((Y + 382))"
# A part of the shrunk house drawn again alone may come out a shade apart
# from the whole drawn at once (smooth scaling), hence a little fuzz.
same() { [ "$(compare -metric AE -fuzz 4% "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
differ() { ! same "$@"; }
settle() { sleep 0.3; }

settle
look d_start "$around_d"
look total_start "$total"

# Reiniciar has the keyboard; the legend's order puts D third after it.
xdotool key Tab Tab Tab
settle
look d_focused "$around_d"
check "three Tabs put a ring round D" differ d_start d_focused

xdotool key space
answered "Space on D"
settle
look d_after "$around_d"
look total_after "$total"
check "the ring is gone, D looks as at start" same d_start d_after
check "the total shows something new" differ total_start total_after

# The keyboard is back on Reiniciar: Space clears the total, with no notice.
xdotool key space
settle
look total_reset "$total"
check "Space then resets the total to what it showed at start" same total_start total_reset
no_notice() { ! xdotool search --onlyvisible --name '^tervalo$' >/dev/null; }
check "and opens no notice" no_notice

close_tervalo
check "closing the window ends the program with exit code 0 (got ${status:-still running})" test "$status" = 0
tervalo=
finish
