#!/bin/sh
# The lone tervalo.exe read through UI Automation, as Narrator and NVDA read
# it, by a client of our own (uiaclient.cpp), in Debian 13's Wine: the tree
# of the window, what takes the keyboard as Tab, Space and Enter go, the
# notices, the tank's, and each mark's rectangle over its mark. Keys and
# clicks come from xdotool, as a person gives them: Wine has no Invoke.
# Runs inside a minimal Debian 13 (scripts/debian/system.sh).
# Usage: tests/windows/uia.sh path/to/tervalo-VERSION-win64.zip
set -u
zip=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
started=$(date +%s)
# The eight uses, as every test has them.
uses=$here/../shared/wateruses.json

# Wine 8 (Debian 12) has no UI Automation client; Debian 13's Wine 10 has.
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    wine wine64 g++-mingw-w64-x86-64-posix xvfb xdotool unzip jq >/dev/null
printf '%s\n' "$(wine --version 2>/dev/null); $(x86_64-w64-mingw32-g++-posix --version | head -n 1)"

start_wine
unzip -q -j "$zip" tervalo.exe -d "$alone"
x86_64-w64-mingw32-g++-posix -O2 -static -o "$work/uiaclient.exe" "$here/uiaclient.cpp" \
    -luiautomationcore -lole32 -loleaut32 -luuid
ready=$(date +%s)

uia() { wine "$work/uiaclient.exe" "$@" 2>/dev/null | tr -d '\r'; }
# tree TITLE: the window's elements, once the window is there (up to 20 s)
tree() {
    for _ in $(seq 100); do
        read=$(uia tree "$1") && [ -n "$read" ] && printf '%s\n' "$read" && return 0
        sleep 0.2
    done
    return 1
}
# Type | name | description of each element, the rectangles left out.
kinds() { cut -d '|' -f 1-3 | sed 's/ *$//'; }
# The element that has the keyboard: the last one marked so (the window too is).
focused() { grep ' | focused$' | tail -n 1 | kinds; }
notice_says() { # TEXT: an open notice with this text, its OK with the keyboard
    shown=$(tree tervalo)
    printf '%s\n' "$shown" | kinds | grep -qxF "Text | $1 |" && [ "$(printf '%s\n' "$shown" | focused)" = "Button | OK |" ]
}
closed() { # the notice gone
    for _ in $(seq 50); do
        [ -z "$(uia tree tervalo)" ] && return 0
        sleep 0.1
    done
    return 1
}
heading="Total de Agua que llevamos gastado:"
# The marks' buttons in the legend's order, as UI Automation names them, and
# the legend's text (its lines joined by \n, as the tree prints them).
legend_buttons=$(jq -r '.legend[] as $m | .uses[] | select(.mark == $m) | "Button | \(.name) | \(.mark)"' "$uses")
legend_text=$(jq -r '[.legend[] as $m | .uses[] | select(.mark == $m) | "\(.mark): \(.name)"] | join("\\n")' "$uses")
tank=$(jq -r '.tank' "$uses")
reset() { # Reiniciar's description back to the empty total (up to 5 s)
    for _ in $(seq 25); do
        tree "Tervalo Quiroval" | kinds | grep -qxF "Button | Reiniciar | $heading nada todavía" && return 0
        sleep 0.2
    done
    return 1
}

start_program "$alone/tervalo.exe"
# Its elements, as UI Automation reads them.
shown_window=$(tree "Tervalo Quiroval")
check "UI Automation reads the window titled Tervalo Quiroval" test -n "$shown_window"
printf '%s\n' "$shown_window" | sed 's/^/  /'
expected="Window | Tervalo Quiroval |
Text | Bienvenidxs al proyecto ''Tervalo''\nTe invitamos a hacer ''Clik'' en los objetos con sus respectivos nombres y ahi vas a ver\ncuanto de agua se gasta diariamente. |
Text | Nombre: Quiroval |
Text | $legend_text |
Image | Casa | Dibujo de una casa cortada por delante, con sus habitaciones, el baño, la cocina, el lavadero y el garaje con el auto
$legend_buttons
Text | $heading |
Text | nada todavía |
Button | Reiniciar | $heading nada todavía
Text | <--- Aqui puedes presionar este boton para \nreiniciar el programa de vuelta |
Image | Planeta de agua | Dos manos sostienen el planeta Tierra como una bola de vidrio llena de agua"
printf '%s\n' "$expected" >"$work/expected"
printf '%s\n' "$shown_window" | kinds >"$work/read"
check "its 17 elements, exactly, in the order the eye reads them: the texts at the top, the house and its marks in the legend's order, named from the legend with their letters, the total, Reiniciar telling the empty total, its pointer, the globe" \
    diff "$work/expected" "$work/read"
check "Reiniciar has the keyboard" test "$(printf '%s\n' "$shown_window" | focused)" = "Button | Reiniciar | $heading nada todavía"

# --- The keyboard alone, with a focus-changed handler as screen readers have
wine "$work/uiaclient.exe" focus 60 >"$work/focus" 2>/dev/null &
watcher=$!
sleep 3 # the handler in place
# A screen reader, like NVDA, passes over a focus event whose element no
# longer has the keyboard when it asks: the keys as slow as a listener's.
for _ in 1 2 3 4 5 6 7 8; do
    xdotool key Tab
    sleep 1
done
xdotool key space
car=$(jq -r '.uses[] | select(.mark == "A") | .notice' "$uses")
check "Space on the eighth mark (A) opens its notice, its text read, its OK with the keyboard" notice_says "$car"
xdotool key Return
check "Enter closes it" closed
sleep 1
xdotool key shift+Tab
sleep 1
xdotool key space
check "Shift+Tab back to A and Space: its notice again" notice_says "$car"
xdotool key Return
check "Enter, and at 700 L the tank's notice is read the same way" \
    notice_says "$tank"
xdotool key Return
check "Enter closes it" closed
sleep 1
kill "$watcher" 2>/dev/null
# What took the keyboard, in order, a repeated event once.
took=$(tr -d '\r' <"$work/focus" | grep ' | focused$' | grep -v '^Window' | kinds | uniq)
echo "Focus events, as a screen reader is told of them:"
printf '%s\n' "$took" | sed 's/^/  /'
[ -n "$took" ] || { echo "  none; the client was told:"; cat "$work/focus"; }
check "Tab goes from Reiniciar through the marks in the legend's order, each named by its event; the notices' OK; Reiniciar after each notice with the new total" \
    test "$took" = "$legend_buttons
Button | OK |
Button | Reiniciar | $heading 350
Button | Auto | A
Button | OK |
Button | Reiniciar | $heading 700"
xdotool key space
check "Space on Reiniciar: its description tells the empty total again" reset

# --- Each mark's rectangle, in the screen's pixels, over its mark ----------
# A click at its middle opens that mark's notice.
while IFS='|' read -r name notice; do
    box=$(printf '%s\n' "$shown_window" | grep "^Button | $name | " | cut -d '|' -f 4 | tr -d ' ')
    # shellcheck disable=SC2046 # the box's numbers, split on purpose
    set -- $(printf '%s\n' "$box" | tr , ' ')
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
    check "a click at the middle of $name's rectangle ($box) opens its notice" notice_says "$notice"
    xdotool key Return
    closed
done <<EOF
$(jq -r '.uses[] | "\(.name)|\(.notice)"' "$uses")
EOF

echo "UI Automation test: $((ready - started)) s to set up (packages, Wine, the client), $(($(date +%s) - ready)) s to run"
finish
