#!/bin/sh
# The built program in a real X server, driven by real X input.
# Usage: test_program.sh path/to/tervalo path/to/wmdelete path/to/globe.png
set -u
. "$(dirname "$0")/../shared/harness.sh"
. "$(dirname "$0")/../shared/wateruses.sh"
for_program "$@"

tervalo=
work=$(mktemp -d)
trap 'kill $tervalo $xvfb 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb

start_tervalo "$program"
check "the main window appears" test -n "$main"
[ -n "$main" ] || finish

eval "$(xdotool getwindowgeometry --shell "$main")"
check "it stands at 325,81 (got $X,$Y)" test "$X,$Y" = "325,81"
check "its client area is 1108 x 829 (got $WIDTH x $HEIGHT)" test "${WIDTH}x$HEIGHT" = "1108x829"

# The globe's box at 488,456 shows the picture's top-left 458 x 342 pixels.
convert "$globe" -crop 458x342+0+0 +repage -alpha off "$work/expected.png"
globe_shown() {
    for _ in $(seq 40); do
        import -window root -crop "458x342+$((X + 488))+$((Y + 456))" +repage "$work/shown.png"
        differ=$(compare -metric AE "$work/shown.png" "$work/expected.png" null: 2>&1)
        [ "$differ" = 0 ] && return 0
        sleep 0.05 # the first frame may still be on its way
    done
    echo "  pixels that differ: $differ"
    return 1
}
check "the globe's pixels are where its box is" globe_shown

# A click on the middle of the "D" mark's letter.
read -r dx dy <<EOF_D
$(use_at D)
EOF_D
xdotool mousemove $((X + dx)) $((Y + dy)) click 1
answered "a click on D"

close_tervalo
check "closing the window ends the program with exit code 0 (got ${status:-still running})" test "$status" = 0
tervalo=

# On a screen scaled by 1.5 the layout grows, the place on the screen does not.
start_tervalo env QT_SCALE_FACTOR=1.5 "$program"
eval "$(xdotool getwindowgeometry --shell "$main")"
check "scaled by 1.5 it still stands at 325,81 (got $X,$Y)" test "$X,$Y" = "325,81"
check "scaled by 1.5 its client area is 1662 x 1244 (got $WIDTH x $HEIGHT)" test "${WIDTH}x$HEIGHT" = "1662x1244"
close_tervalo
tervalo=

finish
