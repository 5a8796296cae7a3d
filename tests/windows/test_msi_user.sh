#!/bin/sh
# The per-user MSI under Wine, as a pupil at home or a teacher on a managed
# laptop installs it, with no administrator: a package that asks for no
# elevation and names no machine-wide place; the files in the user's own
# programs folder, the shortcut in their Start menu, the registry values and
# the product's registration in their own hive and none in the machine's;
# the program started from the shortcut's target; upgraded in place;
# removed, leaving nothing.
# Usage: tests/windows/test_msi_user.sh path/to/build-win path/to/wmdelete
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
for_build "$@"
start_wine --no-host-fonts
wine winecfg -v win10 >/dev/null 2>&1
wineserver -w

msi="$build/tervalo-$version-win64-user.msi"
unzip -q "$zip" -d "$work/zip"
table() { msiinfo export "$msi" "$1" | tr -d '\r'; }

# What the package is: for one user, no elevation (the summary's word
# count has 8, "elevated privileges are not required"), nothing of the PC's.
check "the package sets no ALLUSERS: it installs for the user alone" \
    sh -c '! printf "%s\n" "$1" | grep -q "^ALLUSERS	"' - "$(table Property)"
words=$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
check "its summary says it needs no elevated privileges (word count $words has 8)" test $((words & 8)) = 8
check "it writes only to the user's hive (HKCU, root 1) and into the user's folders" sh -c \
    '! printf "%s\n" "$1" | awk -F"\t" "NR > 3" | cut -f2 | grep -qv "^1$" && printf "%s\n" "$2" | grep -q "^UserPrograms	LocalAppDataFolder	Programs$"' \
    - "$(table Registry)" "$(table Directory)"

quietly /i "$msi" /l*v "$work/install.log"
installed=$code
check "msiexec /i $(basename "$msi") /qn succeeds (exit code $installed)" test "$installed" = 0
property() { tr -d '\r\0' <"$work/install.log" | sed -n "s/^Property(S): $1 = //p" | head -n 1; }
unix() { printf '%s/drive_c/%s' "$WINEPREFIX" "$(printf '%s' "${1#C:\\}" | tr '\\' '/')"; }
programs=$(unix "$(property INSTALLDIR)")
printf '  installed in %s, its shortcut in %s\n' "$(property INSTALLDIR)" "$(property ProgramMenuFolder)"
check "into the user's own programs folder, %LOCALAPPDATA%\\Programs\\Tervalo" \
    test "$(property INSTALLDIR)" = "$(property LocalAppDataFolder)Programs\\Tervalo\\"
check "which holds tervalo.exe, LICENSE.txt and NOTICES.txt" \
    test "$(ls "$programs" 2>/dev/null | tr '\n' ' ')" = "LICENSE.txt NOTICES.txt tervalo.exe "
check "nothing in Program Files" test ! -e "$WINEPREFIX/drive_c/Program Files/Tervalo"
menu=$(unix "$(property ProgramMenuFolder)")
check "the Start-menu shortcut is in the user's own Start menu" \
    sh -c 'case $1 in *"\\users\\"*) test -f "$2/Tervalo.lnk" ;; *) false ;; esac' - "$(property ProgramMenuFolder)" "$menu"
query() { wine reg query "$1" /s 2>/dev/null | tr -d '\r' | grep -v '^reg: '; } # reg says a key is missing on stdout
check "its registry values are the user's (HKCU\\Software\\Tervalo), none the machine's" \
    sh -c 'printf "%s\n" "$1" | grep -q "StartMenuShortcut" && [ -z "$2" ]' - "$(query 'HKCU\Software\Tervalo')" \
    "$(query 'HKLM\Software\Tervalo')"
check "the product is registered in the user's hive, not the machine's" \
    sh -c 'printf "%s\n" "$1" | grep -q "ProductName.*Tervalo" && ! printf "%s\n" "$2" | grep -q "ProductName.*Tervalo"' - \
    "$(query 'HKCU\Software\Microsoft\Installer\Products')" "$(query 'HKLM\Software\Classes\Installer\Products')"
read_entries
check "the installed programs list Tervalo $version once, with removal only (got: $listed)" \
    test "$listed" = "$version 0x1 0x1"

# The shortcut's target, as a click on it starts it.
target=$({ strings -a "$menu/Tervalo.lnk"; strings -a -el "$menu/Tervalo.lnk"; } | grep -i 'Programs.Tervalo.tervalo\.exe$' | head -n 1)
printf '  the shortcut target: %s\n' "$target"
check "the shortcut's target is the installed tervalo.exe" \
    sh -c 'case $1 in *"\\users\\"*"\\AppData\\Local\\Programs\\Tervalo\\tervalo.exe") true ;; *) false ;; esac' - "$target"
shows_and_closes "started from there, it"

upgrade_and_remove "per-user MSI" "its folder" tervalo-user.wxs
check "its folder is gone, and the user's Programs folder it made" test ! -e "$(dirname "$programs")"
check "its shortcut is gone" test ! -e "$menu/Tervalo.lnk"
check "its values and its registration are gone from the user's hive" \
    sh -c '[ -z "$1" ] && ! printf "%s\n" "$2" | grep -q "ProductName.*Tervalo"' - "$(query 'HKCU\Software\Tervalo')" \
    "$(query 'HKCU\Software\Microsoft\Installer\Products')"
check "and its entry in the installed programs" test -z "$(entries)"
finish
