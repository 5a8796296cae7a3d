#!/bin/sh
# The Windows build under Wine, in a virtual X server with a throw-away
# Wine prefix: the portable folder's files, the Qt Test suites, the program
# from the zip clicked as a person would, at 96 and 144 dpi, and the
# installer's round trip.
# Usage: tests/windows/run.sh path/to/build-win path/to/wmdelete
set -u
build=$(cd "$1" && pwd)
wmdelete=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../harness.sh"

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
# (and without URW Gothic), so the font the program ships is what it shows.
export FONTCONFIG_FILE="$work/fonts.conf"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$work/fc" >"$FONTCONFIG_FILE"
wine wineboot -i >/dev/null 2>&1
wineserver -w
system32="$WINEPREFIX/drive_c/windows/system32"

zip=$(ls "$build"/tervalo-*-win64.zip)
installer=$(ls "$build"/tervalo-*-win64.exe)
echo "zip: $(du -k "$zip" | cut -f1) KiB, installer: $(du -k "$installer" | cut -f1) KiB"
unzip -q "$zip" -d "$work/zip"
folder=$(ls -d "$work"/zip/tervalo-*-win64)

# --- The files -------------------------------------------------------------
headers=$(x86_64-w64-mingw32-objdump -p "$folder/tervalo.exe")
check "tervalo.exe is an x86-64 program" sh -c 'echo "$1" | grep -q "file format pei-x86-64"' - "$headers"
check "tervalo.exe runs in the GUI subsystem" sh -c 'echo "$1" | grep -q "^Subsystem.*(Windows GUI)"' - "$headers"

# Every import of every program file is in the folder or is Windows' own.
imports_found() {
    missing=
    for file in $(find "$folder" -iname '*.exe' -o -iname '*.dll'); do
        for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r'); do
            # API sets: names Windows resolves itself, never files.
            case $dll in api-ms-win-*) continue ;; esac
            [ -n "$(find "$folder" -maxdepth 1 -iname "$dll")" ] && continue
            [ -n "$(find "$system32" -maxdepth 1 -iname "$dll")" ] && continue
            missing="$missing ${file#"$folder"/}:$dll"
        done
    done
    [ -z "$missing" ] || echo "  not found:$missing"
    [ -z "$missing" ]
}
check "every DLL imported is in the folder or is Windows' own" imports_found
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll \
              fonts/texgyreadventor-bold.otf fonts/GUST-FONT-LICENSE.txt; do
    check "the folder holds $plugin" test -f "$folder/$plugin"
done
unstripped=$(find "$folder" -iname '*.dll' -exec x86_64-w64-mingw32-objdump -h {} \; | grep -c '\.debug_')
check "no DLL carries debugging sections (found $unstripped)" test "$unstripped" = 0
echo "portable folder: $(du -sk "$folder" | cut -f1) KiB"

# --- The Qt Test suites, in a copy of the folder a user gets ---------------
suite="$work/suite"
cp -r "$folder" "$suite"
cp "$build"/tst_*.exe "$build"/showtotal.exe "$suite/"
qt_bin=$(dirname "$(sed -n 's/^Qt6Core_DIR:PATH=//p' "$build/CMakeCache.txt")")/../../bin
cp "$qt_bin/Qt6Test.dll" "$suite/"
cp "$qt_bin/../plugins/platforms/qoffscreen.dll" "$suite/platforms/"

run_suite() { # name [arguments]: runs a suite, shows its log when it fails
    name=$1
    shift
    (cd "$suite" && wine "$name.exe" "$@" -o "$name.log,txt" >/dev/null 2>&1)
    result=$?
    [ "$result" = 0 ] || grep -v '^QCRITICAL.*EnableNonClientDpiScaling' "$suite/$name.log"
    grep '^Totals' "$suite/$name.log"
    return "$result"
}
check "windows_manifest: the manifest read back from tervalo.exe" run_suite tst_manifest
# The tally and the soak do not depend on fonts: Qt's offscreen platform
# runs them fastest. The layout needs the real one, with its fonts.
check "tally, under Wine" run_suite tst_tally -platform offscreen
check "soak, under Wine" run_suite tst_soak -platform offscreen
check "layout, under Wine at 96 dpi" run_suite tst_layout
grep -E 'QINFO.*(controls|fonts)\((lbl|Label1|Label8)' "$suite/tst_layout.log" | sed 's/^QINFO  : LayoutTest::/  /'

# --- The program from the zip, as a person uses it -------------------------
start_program() { # path/to/tervalo.exe: starts it, sets $main to its window
    wine "$1" >/dev/null 2>&1 &
    tervalo=$!
    main=$(timeout 30 xdotool search --sync --name '^Tervalo Quiroval$' | head -n 1)
}

# What the total must look like: the window with "65" set, on this screen.
(cd "$suite" && wine showtotal.exe 65 >"$work/box" 2>/dev/null) &
model=$(timeout 30 xdotool search --sync --name '^Tervalo Quiroval$' | head -n 1)
sleep 1 # the first frame
eval "$(xdotool getwindowgeometry --shell "$model")"
read -r bx by bw bh <"$work/box"
import -window root -crop "${bw}x$bh+$((X + bx))+$((Y + by))" +repage "$work/expected65.png"
"$wmdelete" "$model"
wineserver -w

start_program "$folder/tervalo.exe"
check "tervalo.exe from the zip shows its window" test -n "$main"
if [ -n "$main" ]; then
    eval "$(xdotool getwindowgeometry --shell "$main")"
    # Windows places the outer frame at 325,81: Wine draws a 4-pixel border
    # around the client area and a caption above it as high as its font.
    check "its frame stands at 325,81: client area at 329, below the caption (got $X,$Y)" \
        test "$X" = 329 -a "$Y" -gt 95 -a "$Y" -lt 115
    check "its client area is 1108 x 829 (got $WIDTH x $HEIGHT)" test "${WIDTH}x$HEIGHT" = "1108x829"

    sleep 1 # the first frame
    xdotool mousemove $((X + 894)) $((Y + 228)) click 1
    notice=$(timeout 10 xdotool search --sync --name '^tervalo$' | head -n 1)
    check "a click on D opens a notice titled tervalo" test -n "$notice"
    for _ in $(seq 50); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$notice" ] && break
        sleep 0.1
    done
    xdotool key Return
    shows_65() {
        for _ in $(seq 50); do
            import -window root -crop "${bw}x$bh+$((X + bx))+$((Y + by))" +repage "$work/shown.png"
            differ=$(compare -metric AE "$work/shown.png" "$work/expected65.png" null: 2>&1)
            [ "$differ" = 0 ] && return 0
            sleep 0.1
        done
        echo "  pixels that differ from \"65\": $differ"
        return 1
    }
    check "Enter closes it and the total shows 65" shows_65
    "$wmdelete" "$main"
    wait_for_exit "$tervalo"
    check "closing the window ends the program with exit code 0 (got ${status:-still running})" test "$status" = 0
    tervalo=
fi

# --- 144 dpi: Windows' own scaling of the system's density -----------------
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
check "layout, under Wine at 144 dpi: the window, the pictures and the marks over their rooms" \
    run_suite tst_layout windowFrame housePictureFitsItsBox marksLieOverTheirRooms globeIsCutOffByItsBox
start_program "$folder/tervalo.exe"
check "at 144 dpi tervalo.exe shows its window" test -n "$main"
if [ -n "$main" ]; then
    eval "$(xdotool getwindowgeometry --shell "$main")"
    check "at 144 dpi its client area is 1662 x 1244 (got $WIDTH x $HEIGHT)" test "${WIDTH}x$HEIGHT" = "1662x1244"
    sleep 1
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$work/at144.png"
    [ -n "${TERVALO_WINE_SHOTS:-}" ] && cp "$work/at144.png" "$TERVALO_WINE_SHOTS/"
    # D's letter at 1.5 times its place.
    xdotool mousemove $((X + 1341)) $((Y + 342)) click 1
    notice=$(timeout 10 xdotool search --sync --name '^tervalo$' | head -n 1)
    check "at 144 dpi a click on D opens its notice" test -n "$notice"
    "$wmdelete" "$main"
    [ -n "$notice" ] && "$wmdelete" "$notice"
    wait_for_exit "$tervalo"
    kill "$tervalo" 2>/dev/null
    tervalo=
fi
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver -w

# --- The installer's round trip ----------------------------------------------
programs="$WINEPREFIX/drive_c/Program Files/Tervalo"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tervalo"
wine "$installer" /S >/dev/null 2>&1
wineserver -w
check "the silent installer puts tervalo.exe in Program Files\\Tervalo" test -f "$programs/tervalo.exe"
check "and a Start-menu entry Tervalo" test -f "$menu/Tervalo.lnk"
uninstall_key=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tervalo' /v DisplayName 2>/dev/null | tr -d '\r')
check "and an entry in the list of installed programs" sh -c 'echo "$1" | grep -q "DisplayName.*Tervalo"' - "$uninstall_key"
start_program "$programs/tervalo.exe"
check "the installed tervalo.exe shows its window" test -n "$main"
if [ -n "$main" ]; then
    "$wmdelete" "$main"
    wait_for_exit "$tervalo"
    check "and closes with exit code 0 (got ${status:-still running})" test "$status" = 0
    tervalo=
fi
# The uninstaller hands over to a copy of itself and returns at once.
wine "$programs/Uninstall.exe" /S >/dev/null 2>&1
gone() {
    for _ in $(seq 100); do
        [ -e "$programs" ] || return 0
        sleep 0.2
    done
    return 1
}
check "the silent uninstaller removes the program's folder" gone
check "and its Start-menu entry" test ! -e "$menu/Tervalo.lnk"
finish
