#!/bin/sh
# The Windows build under Wine, in a virtual X server with a throw-away
# Wine prefix: the zip's files and what tervalo.exe imports, the Qt Test
# suites, tervalo.exe alone in an empty folder used as a person would, at
# 96 and 144 dpi, and the MSI's install, upgrade and removal.
# Usage: tests/windows/run.sh path/to/build-win path/to/wmdelete
set -u
build=$(cd "$1" && pwd)
wmdelete=$2
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
. "$here/../harness.sh"
. "$here/../wateruses.sh"

work=$(mktemp -d)
tervalo=
cleanup() {
    [ -n "$tervalo" ] && kill "$tervalo" 2>/dev/null
    wineserver -k 2>/dev/null
    kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# Room for the window at 144 dpi too.
start_xvfb 2400x1600

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The host's fonts hidden from Wine: a Windows PC without Century Gothic
# (and without URW Gothic), so the font the program carries is what it shows.
export FONTCONFIG_FILE="$work/fonts.conf"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$work/fc" >"$FONTCONFIG_FILE"
wine wineboot -i >/dev/null 2>&1
wineserver -w

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip="$build/tervalo-$version-win64.zip"
msi="$build/tervalo-$version-win64.msi"
echo "tervalo.exe: $(du -k "$build/tervalo.exe" | cut -f1) KiB unstripped; zip: $(du -k "$zip" | cut -f1) KiB, MSI: $(du -k "$msi" | cut -f1) KiB"

# --- The zip and the program file -----------------------------------------
unzip -q "$zip" -d "$work/zip"
check "the zip holds tervalo.exe, LICENSE.txt and NOTICES.txt, nothing else" \
    test "$(cd "$work/zip" && find . -type f | sort | tr '\n' ' ')" = "./LICENSE.txt ./NOTICES.txt ./tervalo.exe "
exe="$work/zip/tervalo.exe"
echo "tervalo.exe in the zip: $(du -k "$exe" | cut -f1) KiB"
headers="$work/headers"
x86_64-w64-mingw32-objdump -p "$exe" >"$headers"
check "tervalo.exe is an x86-64 program" grep -q "file format pei-x86-64" "$headers"
check "tervalo.exe runs in the GUI subsystem" grep -q "^Subsystem.*(Windows GUI)" "$headers"
debug=$(x86_64-w64-mingw32-objdump -h "$exe" | grep -c '\.debug_')
check "it carries no debugging sections (found $debug)" test "$debug" = 0

# Every DLL it imports comes with Windows 10 and 11 themselves: nothing of
# Qt's or the compiler's, so it runs alone wherever it is put.
windows_dlls=" $(echo advapi32 authz comdlg32 d2d1 d3d11 d3d12 d3d9 dwmapi dwrite dxgi gdi32 imm32 kernel32 mpr \
    msvcrt netapi32 ole32 oleaut32 setupapi shcore shell32 shlwapi user32 userenv uxtheme version \
    winmm winspool.drv ws2_32 wtsapi32) "
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' "$headers" | tr -d '\r' | tr 'A-Z' 'a-z')
echo "  imports: $(echo $imports)"
only_windows_dlls() {
    foreign=
    for dll in $imports; do
        case $dll in api-ms-win-*) continue ;; esac # API sets: names Windows resolves itself
        case $windows_dlls in *" ${dll%.dll} "* | *" $dll "*) continue ;; esac
        foreign="$foreign $dll"
    done
    [ -z "$foreign" ] || echo "  not Windows' own:$foreign"
    [ -z "$foreign" ]
}
check "it imports only DLLs that Windows has itself" only_windows_dlls

check "LICENSE.txt is the GNU GPL version 3 as Debian ships it" cmp -s "$work/zip/LICENSE.txt" /usr/share/common-licenses/GPL-3
notices="$work/zip/NOTICES.txt"
qt_version=$(cat "$build/qt-version")
check "NOTICES.txt names Qt $qt_version, the version linked in" grep -q "^1\. Qt $qt_version\$" "$notices"
# Each library of Qt's own that the program's link line names has its notice.
bundled=$(grep -o 'libQt6Bundled[A-Za-z0-9]*\.a' "$build/CMakeFiles/tervalo.dir/linkLibs.rsp" | sort -u \
    | sed 's/libQt6Bundled\(.*\)\.a/\1/')
for name in $bundled; do
    check "NOTICES.txt gives the notice of the bundled $name" grep -qi "^- $name" "$notices"
done
for part in "GCC Runtime Library Exception" "winpthreads" "GUST Font License" "GNU Lesser General Public License, version 3"; do
    check "NOTICES.txt has: $part" grep -q "$part" "$notices"
done

# --- The Qt Test suites, in a folder of their own ---------------------------
suite="$work/suite"
mkdir "$suite"
cp "$build"/tst_*.exe "$build"/showtotal.exe "$build/tervalo.exe" "$suite/"
run_suite() { # name [arguments]: runs a suite, shows its log when it fails
    name=$1
    shift
    (cd "$suite" && wine "$name.exe" "$@" -o "$name.log,txt" >/dev/null 2>&1)
    result=$?
    [ "$result" = 0 ] || grep -v '^QCRITICAL.*EnableNonClientDpiScaling' "$suite/$name.log"
    grep '^Totals' "$suite/$name.log"
    return "$result"
}
# With no window manager to answer, Wine waits 2 s for one each time a
# window it leaves to one closes: the suites, which make a window per test
# and do not look at its frame, have Wine keep their windows to itself.
x11_driver='HKCU\Software\Wine\X11 Driver'
wine reg add "$x11_driver" /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
check "windows_resources: the manifest and version information read back from tervalo.exe" \
    run_suite tst_winresources
# On Windows' own platform, as the program runs. There every notice is a
# window of Wine's, a few a second: the soak takes its first 1,500 actions
# (the Linux legs take all 5,000), with time for a slow machine.
check "tally, under Wine" run_suite tst_tally
export TERVALO_SOAK_ACTIONS=1500 QTEST_FUNCTION_TIMEOUT=900000
check "soak, under Wine" run_suite tst_soak
unset TERVALO_SOAK_ACTIONS QTEST_FUNCTION_TIMEOUT
check "keyboard, under Wine" run_suite tst_keyboard
check "layout, under Wine at 96 dpi" run_suite tst_layout
grep -E 'QINFO.*(controls|fonts)\((lbl|Label1|Label8)' "$suite/tst_layout.log" | sed 's/^QINFO  : LayoutTest::/  /'
# The program's windows as on a PC: framed, as a window manager's would be.
wine reg delete "$x11_driver" /v Managed /f >/dev/null 2>&1

# --- tervalo.exe alone in an empty folder, as a person uses it ---------------
find_window() { # seconds [search options] title: the first such window, once there
    # Wine makes and drops short-lived windows: xdotool dies of an X error
    # when one goes while it reads its title, and is asked again.
    until=$(($(date +%s) + $1))
    shift
    while [ "$(date +%s)" -lt "$until" ]; do
        found=$(timeout $((until - $(date +%s) + 1)) xdotool search --sync "$@" 2>/dev/null | head -n 1)
        [ -n "$found" ] && echo "$found" && return 0
        sleep 0.1
    done
    return 1
}
start_program() { # path/to/tervalo.exe [env's options]: starts it, sets $main to its window
    exe=$1
    shift
    (cd "$(dirname "$exe")" && exec env "$@" wine "$(basename "$exe")") >/dev/null 2>&1 &
    tervalo=$!
    main=$(find_window 30 --name '^Tervalo Quiroval$')
}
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
stop_program() { # ends the program if it still runs (its window never came, or a check failed)
    [ -n "$tervalo" ] && kill "$tervalo" 2>/dev/null
    tervalo=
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
    (cd "$suite" && wine showtotal.exe "$1" >"$work/boxes" 2>/dev/null) &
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

alone="$WINEPREFIX/drive_c/alone"
mkdir "$alone"
cp "$exe" "$alone/"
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
check "layout, under Wine at 144 dpi: the window, the pictures and the marks over their rooms" \
    run_suite tst_layout windowFrame housePictureFitsItsBox marksLieOverTheirRooms globeIsCutOffByItsBox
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

# --- The MSI: installed, upgraded and removed silently, as IT deploys it -----
programs="$WINEPREFIX/drive_c/Program Files/Tervalo"
table() { msiinfo export "$msi" "$1" | tr -d '\r'; }

# Before Windows 10 1809 it refuses, and says where Tervalo runs instead:
# with a basic interface, as a person starting it sees it, and the fonts
# of a PC (Windows Installer's box draws nothing without them).
wine winecfg -v win81 >/dev/null 2>&1
wineserver -w
(env -u FONTCONFIG_FILE wine msiexec /i "$msi" /qb >/dev/null 2>&1; echo $? >"$work/refused") &
refusal=$(find_window 30 --onlyvisible --name '^Install Failed$')
check "on Windows 8.1 the MSI says it cannot install" test -n "$refusal"
if [ -n "$refusal" ]; then
    sleep 1
    # Read from the screen; the box's small letters, enlarged for the reader.
    eval "$(xdotool getwindowgeometry --shell "$refusal")"
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$work/refused-box.png"
    convert "$work/refused-box.png" -scale 300% "$work/refused.png"
    tesseract "$work/refused.png" - -l spa 2>/dev/null | tr '\n' ' ' >"$work/refused.txt"
    echo "  it says: $(cat "$work/refused.txt")"
    check "in Spanish: that it needs Windows 10 1809, and that Tervalo runs in a browser" \
        grep -q "necesita .*10 (versión 1809 o posterior.*navegador" "$work/refused.txt"
    xdotool key --window "$refusal" Return
fi
wineserver -w
# Windows Installer's 1603, as a Unix exit code (its low byte).
check "then it ends in failure (exit code $(cat "$work/refused"), 1603 & 255 = 67 expected)" \
    test "$(cat "$work/refused")" = 67
check "and installs nothing" test ! -e "$programs"
wine winecfg -v win10 >/dev/null 2>&1
wineserver -w
check "the MSI installs for every user of the PC" sh -c 'echo "$1" | grep -qx "ALLUSERS	1"' - "$(table Property)"
check "its shortcut goes to the Start menu's Programs folder" \
    sh -c 'echo "$1" | grep -q "^StartMenuShortcut	ProgramMenuFolder	Tervalo	"' - "$(table Shortcut)"
# Wine resolves ProgramMenuFolder to the user's Start menu even for a
# per-machine install (Windows uses the one of all users): ask it where.
wine msiexec /i "$msi" /qn /l*v "$work/install.log" >/dev/null 2>&1
installed=$?
wineserver -w
check "msiexec /i $(basename "$msi") /qn succeeds (exit code $installed)" test "$installed" = 0
check "it puts tervalo.exe, LICENSE.txt and NOTICES.txt in Program Files\\Tervalo" \
    test "$(ls "$programs" 2>/dev/null | tr '\n' ' ')" = "LICENSE.txt NOTICES.txt tervalo.exe "
menu=$(tr -d '\r\0' <"$work/install.log" | sed -n 's/^Property(S): ProgramMenuFolder = //p' | head -n 1)
menu="$WINEPREFIX/drive_c/$(printf '%s' "${menu#C:\\}" | tr '\\' '/')"
check "and a Start-menu shortcut Tervalo to it" sh -c '{ strings -a "$1"; strings -a -el "$1"; } | grep -qi "Tervalo.tervalo.exe"' - "$menu/Tervalo.lnk"

entries() { # the installed programs named Tervalo: "version NoModify NoRepair" a line
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' \
        | awk 'function show() { if (name == "Tervalo") print version, modify, repair; name = "" }
               /^HKEY/ { show() }
               $1 == "DisplayName" { name = $3 }
               $1 == "DisplayVersion" { version = $3 }
               $1 == "NoModify" { modify = $3 }
               $1 == "NoRepair" { repair = $3 }
               END { show() }'
}
# What the installed programs list, once Wine has it to give (a query just
# after an install may find the list empty).
read_entries() {
    for _ in $(seq 20); do
        listed=$(entries)
        [ -n "$listed" ] && return
        sleep 0.5
    done
}
# Listed once, to be removed only: nothing to change or repair.
read_entries
check "the installed programs list Tervalo $version once, with removal only (got: $listed)" \
    test "$listed" = "$version 0x1 0x1"

start_program "$programs/tervalo.exe"
check "the installed tervalo.exe shows its window" test -n "$main"
if [ -n "$main" ]; then
    close_tervalo
    check "and closes with exit code 0 (got ${status:-still running})" test "$status" = 0
fi
stop_program

# A later version replaces this one in place: one program, one entry.
next="$work/tervalo-9.8.7-win64.msi"
sh "$source/scripts/windows/msi.sh" "$work/zip" 9.8.7 "$next"
wine msiexec /i "$next" /qn >/dev/null 2>&1
upgraded=$?
wineserver -w
check "a later version's MSI installs over it (exit code $upgraded)" test "$upgraded" = 0
read_entries
check "the installed programs then list only Tervalo 9.8.7 (got: $listed)" test "$listed" = "9.8.7 0x1 0x1"
check "Program Files\\Tervalo still holds the three files" \
    test "$(ls "$programs" 2>/dev/null | tr '\n' ' ')" = "LICENSE.txt NOTICES.txt tervalo.exe "

wine msiexec /x "$next" /qn >/dev/null 2>&1
removed=$?
wineserver -w
check "msiexec /x removes it (exit code $removed)" test "$removed" = 0
check "the program's folder is gone" test ! -e "$programs"
check "its shortcut is gone" test ! -e "$menu/Tervalo.lnk"
check "and its entry in the installed programs" test -z "$(entries)"
finish
