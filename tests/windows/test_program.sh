#!/bin/sh
# tervalo.exe alone in an empty folder under Wine, used as a person uses
# it, with the host's fonts hidden: its place and size, its texts in the
# font it carries and in the Linux window's colours, every mark clicked
# and its notice answered, the tank's notice, Reiniciar with the pointer
# and the keyboard alone, Windows' themed look; at 144 dpi; and D's notice
# read from the screen with a PC's fonts, accents and all.
# Usage: tests/windows/test_program.sh path/to/build-win path/to/wmdelete
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
. "$here/../shared/wateruses.sh"
for_build "$@"
# Room for the window at 144 dpi too.
start_wine --no-host-fonts 2400x1600
# The models, drawn by a program of the suites' that shows a total as the
# window does.
cp "$build/showtotal.exe" "$work/"

framed() { # sets X, Y, WIDTH, HEIGHT to $main's client area, once Wine has framed it
    # Windows places the outer frame at 325,81: Wine draws a 4-pixel border
    # around the client area and a caption above it as high as its font. On
    # a busy machine Wine may map the window a moment before it frames it:
    # its place is read once it is framed (up to 5 s).
    for _ in $(seq 50); do
        eval "$(xdotool getwindowgeometry --shell "$main")"
        [ "$X" != 325 ] && break
        sleep 0.1
    done
}
box_shot() { # name output: that box of the window at $X,$Y, as on screen
    # shellcheck disable=SC2046 # the box's numbers, split on purpose
    set -- $(boxes | grep "^$1 ") "$2"
    import -window root -crop "${4}x$5+$((X + $2))+$((Y + $3))" +repage "$6"
}
shows() { # box model.png: waits until the window's box looks like the model
    for _ in $(seq 50); do
        box_shot "$1" "$work/shown.png"
        differ=$(compare -metric AE "$work/shown.png" "$2" null: 2>&1)
        [ "$differ" = 0 ] && return 0
        sleep 0.1
    done
    echo "  pixels of $1 that differ from $(basename "$2"): $differ"
    return 1
}
boxes() { tr -d '\r' <"$work/boxes"; } # what showtotal printed; Windows ends lines with CR LF
model() { # TEXT: the total showing TEXT and the welcome text, as showtotal draws them
    (cd "$work" && wine showtotal.exe "$1" >"$work/boxes" 2>/dev/null) &
    model=$(find_window 30 --name '^Tervalo Quiroval$')
    sleep 1 # the first frame
    eval "$(xdotool getwindowgeometry --shell "$model")"
    box_shot lblTotal "$work/total-$1.png"
    box_shot Label1 "$work/welcome.png"
    "$wmdelete" "$model"
    wineserver -w
}
model 591
model 941
model 25
check "the models draw the marks' font in TeX Gyre Adventor, the font tervalo.exe carries" \
    sh -c 'echo "$1" | grep -qx "font TeX Gyre Adventor"' - "$(boxes)"

answer_notice() { # waits for a notice of the program and presses Enter on it
    notice=$(find_window 10 --onlyvisible --name '^tervalo$')
    [ -n "$notice" ] || return 1
    for _ in $(seq 50); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$notice" ] && break
        sleep 0.1
    done
    xdotool key Return
    for _ in $(seq 100); do
        xwininfo -id "$notice" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.05
    done
    return 1
}
click_at() { # x y in the window's client area
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}

unzip -q -j "$zip" tervalo.exe -d "$alone"
start_program "$alone/tervalo.exe"
check "tervalo.exe alone in an empty folder shows its window" test -n "$main"
if [ -n "$main" ]; then
    framed
    check "its frame stands at 325,81: client area at 329, below the caption (got $X,$Y)" \
        test "$X" = 329 -a "$Y" -gt 95 -a "$Y" -lt 115
    check "its client area is 1108 x 829 (got $WIDTH x $HEIGHT)" test "${WIDTH}x$HEIGHT" = "1108x829"
    sleep 1 # the first frame
    check "it draws the welcome text in the font it carries, as the model does" shows Label1 "$work/welcome.png"
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$work/window.png"
    check "its texts keep their colours, as the Linux window draws them (docs/screenshot.png)" \
        python3 "$here/themed.py" colours "$work/window.png" "$source/docs/screenshot.png"
    box_shot lblTotal "$work/total-start.png"

    # Each mark once, from "D" to "A": one notice each, 591 litres in all.
    answered=0
    for mark in $(marks); do
        # shellcheck disable=SC2046 # the mark's place, split on purpose
        click_at $(use_at "$mark")
        answer_notice && answered=$((answered + 1))
    done
    check "a click on each of the eight marks opens a notice, and Enter closes it ($answered of 8)" test "$answered" = 8
    check "the total then shows 591" shows lblTotal "$work/total-591.png"
    # shellcheck disable=SC2046
    click_at $(use_at A)
    check "at 591 a click on A opens its notice" answer_notice
    check "then the tank's notice" answer_notice
    check "and the total shows 941" shows lblTotal "$work/total-941.png"
    # shellcheck disable=SC2046
    click_at $(reset_at)
    check "Reiniciar shows the total as it was at the start" shows lblTotal "$work/total-start.png"
    sleep 0.5
    box_shot btnReiniciar "$work/reiniciar-focused.png"

    # The keyboard alone: Reiniciar has it; Tab goes on to the legend's
    # first mark, LH, and Space presses it.
    xdotool key Tab
    sleep 0.5
    box_shot btnReiniciar "$work/reiniciar-unfocused.png"
    check "Reiniciar shows that it has the keyboard as clearly as a mark does" \
        python3 "$here/focusshows.py" "$work/reiniciar-focused.png" "$work/reiniciar-unfocused.png"
    check "Reiniciar is drawn by Windows' theme: one border all round, no classic bevel" \
        python3 "$here/themed.py" button "$work/reiniciar-unfocused.png"
    xdotool key space
    check "Tab, then Space, opens the notice of the first mark" answer_notice
    check "the total then shows 25" shows lblTotal "$work/total-25.png"
    xdotool key space
    check "the keyboard is back on Reiniciar: Space shows the total as it was at the start" \
        shows lblTotal "$work/total-start.png"
    # A notice as Windows draws a message box: its text on the body, OK
    # on a strip of its own at the bottom right.
    # shellcheck disable=SC2046
    click_at $(use_at D)
    notice=$(find_window 10 --onlyvisible --name '^tervalo$')
    sleep 0.5
    [ -n "$notice" ] && import -window "$notice" "$work/notice-D.png"
    check "D's notice is drawn by Windows' theme: its OK on a strip of its own, at the right" \
        python3 "$here/themed.py" notice "$work/notice-D.png"
    for shot in reiniciar-focused reiniciar-unfocused notice-D; do
        [ -n "${TERVALO_WINE_SHOTS:-}" ] && cp "$work/$shot.png" "$TERVALO_WINE_SHOTS/"
    done
    answer_notice
    close_tervalo
    check "closing the window ends the program with exit code 0 (got ${status:-still running})" test "$status" = 0
fi
stop_program

# --- 144 dpi: Windows' own scaling of the system's density -----------------
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
start_program "$alone/tervalo.exe"
check "at 144 dpi tervalo.exe shows its window" test -n "$main"
if [ -n "$main" ]; then
    eval "$(xdotool getwindowgeometry --shell "$main")"
    check "at 144 dpi its client area is 1662 x 1244 (got $WIDTH x $HEIGHT)" test "${WIDTH}x$HEIGHT" = "1662x1244"
    sleep 1
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$work/at144.png"
    [ -n "${TERVALO_WINE_SHOTS:-}" ] && cp "$work/at144.png" "$TERVALO_WINE_SHOTS/"
    # D's letter at 1.5 times its place.
    read -r dx dy <<EOF_D
$(use_at D)
EOF_D
    click_at $((dx * 3 / 2)) $((dy * 3 / 2))
    notice=$(find_window 10 --name '^tervalo$')
    check "at 144 dpi a click on D opens its notice" test -n "$notice"
    "$wmdelete" "$main"
    [ -n "$notice" ] && "$wmdelete" "$notice"
    wait_for_exit "$tervalo"
fi
stop_program
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver -w

# --- A notice read as a pupil reads it, accents and all ------------------
# With a PC's fonts, among them the one Windows writes its messages in
# (without them Wine's fallback draws "baño" without its tilde, cut or
# whole face alike). D's notice from the table, read from the screen.
start_program "$alone/tervalo.exe" -u FONTCONFIG_FILE
check "with a PC's fonts tervalo.exe shows its window" test -n "$main"
if [ -n "$main" ]; then
    framed
    sleep 1
    # shellcheck disable=SC2046 # the mark's place, split on purpose
    click_at $(use_at D)
    notice=$(find_window 10 --onlyvisible --name '^tervalo$')
    sleep 0.5
    read=
    if [ -n "$notice" ]; then
        import -window "$notice" "$work/notice-pc.png"
        convert "$work/notice-pc.png" -scale 300% "$work/notice-pc3.png"
        read=$(tesseract "$work/notice-pc3.png" - -l spa 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
        [ -n "${TERVALO_WINE_SHOTS:-}" ] && cp "$work/notice-pc.png" "$TERVALO_WINE_SHOTS/"
    fi
    check "D's notice reads \"$read\": its text, letter for letter" \
        sh -c 'case "$1" in *"$2"*) exit 0 ;; esac; exit 1' - "$read" "$(use_notice D)"
    answer_notice
    close_tervalo
fi
stop_program
finish
