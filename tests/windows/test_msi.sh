#!/bin/sh
# The MSI under Wine, as IT deploys it: refused before Windows 10 1809 with
# a message in Spanish; installed silently for every user, with its
# shortcut and its entry in the installed programs; the installed program
# started; upgraded in place by a later version; removed, leaving nothing.
# Usage: tests/windows/test_msi.sh path/to/build-win path/to/wmdelete
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
for_build "$@"
start_wine --no-host-fonts

# The files a later version's MSI is made of.
unzip -q "$zip" -d "$work/zip"

# Installed, upgraded and removed silently.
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
quietly /i "$msi" /l*v "$work/install.log"
installed=$code
check "msiexec /i $(basename "$msi") /qn succeeds (exit code $installed)" test "$installed" = 0
check "it puts tervalo.exe, LICENSE.txt and NOTICES.txt in Program Files\\Tervalo" \
    test "$(ls "$programs" 2>/dev/null | tr '\n' ' ')" = "LICENSE.txt NOTICES.txt tervalo.exe "
menu=$(tr -d '\r\0' <"$work/install.log" | sed -n 's/^Property(S): ProgramMenuFolder = //p' | head -n 1)
menu="$WINEPREFIX/drive_c/$(printf '%s' "${menu#C:\\}" | tr '\\' '/')"
check "and a Start-menu shortcut Tervalo to it" sh -c '{ strings -a "$1"; strings -a -el "$1"; } | grep -qi "Tervalo.tervalo.exe"' - "$menu/Tervalo.lnk"

# Listed once, to be removed only: nothing to change or repair.
read_entries
check "the installed programs list Tervalo $version once, with removal only (got: $listed)" \
    test "$listed" = "$version 0x1 0x1"

shows_and_closes "the installed tervalo.exe"

# A later version replaces this one in place: one program, one entry.
upgrade_and_remove MSI "Program Files\\Tervalo"
check "the program's folder is gone" test ! -e "$programs"
check "its shortcut is gone" test ! -e "$menu/Tervalo.lnk"
check "and its entry in the installed programs" test -z "$(entries)"
finish
