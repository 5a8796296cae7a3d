# Sourced by the tests that run tervalo.exe under Wine (this folder's
# test_*.sh and uia.sh), as `. "$here/wine.sh"` with $here this folder; it
# brings harness.sh: a throw-away Wine prefix in a virtual X server of its
# own, and the program started and found as a person starts it.
# shellcheck disable=SC2154 # here: set by the script that sources this
. "$here/../shared/harness.sh"

# for_build "$@": what the tests of a built folder are given
# (path/to/build-win [path/to/wmdelete]): $build, absolute, and $wmdelete;
# the source tree ($source); the version built ($version) and its zip and
# MSI ($zip, $msi).
# shellcheck disable=SC2034 # for the scripts that source this
for_build() {
    build=$(cd "$1" && pwd)
    wmdelete=${2:-}
    source=$(cd "$here/../.." && pwd)
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    zip="$build/tervalo-$version-win64.zip"
    msi="$build/tervalo-$version-win64.msi"
}

# start_wine [--no-host-fonts] [WIDTHxHEIGHT]: $work, a folder removed at
# exit with the X server, Wine and the program; Xvfb; a new Wine prefix
# in $work, booted; $alone, an empty folder on its drive C:. With
# --no-host-fonts Wine sees none of the host's fonts: a Windows PC
# without Century Gothic (and without URW Gothic), so the font the
# program carries is what it shows.
start_wine() {
    work=$(mktemp -d)
    tervalo=
    trap stop_wine EXIT
    if [ "${1:-}" = --no-host-fonts ]; then
        shift
        export FONTCONFIG_FILE="$work/fonts.conf"
        printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$work/fc" >"$FONTCONFIG_FILE"
    fi
    start_xvfb "$@"
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wine wineboot -i >/dev/null 2>&1
    wineserver -w
    alone="$WINEPREFIX/drive_c/alone"
    mkdir "$alone"
}

stop_wine() {
    stop_program
    wineserver -k 2>/dev/null
    # shellcheck disable=SC2154 # xvfb: set by harness.sh's start_xvfb
    kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}

# find_window SECONDS [xdotool search's options] TITLE: the first such
# window, once there.
find_window() {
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

# start_program path/to/tervalo.exe [env's options]: starts it from its
# folder ($tervalo) and sets $main to its window (empty if none came in 30 s).
start_program() {
    exe=$1
    shift
    (cd "$(dirname "$exe")" && exec env "$@" wine "$(basename "$exe")") >/dev/null 2>&1 &
    tervalo=$!
    # shellcheck disable=SC2034 # for the scripts that source this
    main=$(find_window 30 --name '^Tervalo Quiroval$')
}

# stop_program: ends the program if it still runs (its window never came,
# or a check failed).
stop_program() {
    [ -n "${tervalo:-}" ] && kill "$tervalo" 2>/dev/null
    tervalo=
}

# entries: the installed programs named Tervalo, "version NoModify NoRepair"
# a line. (Wine lists a user's own installs there too.)
entries() {
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' \
        | awk 'function show() { if (name == "Tervalo") print version, modify, repair; name = "" }
               /^HKEY/ { show() }
               $1 == "DisplayName" { name = $3 }
               $1 == "DisplayVersion" { version = $3 }
               $1 == "NoModify" { modify = $3 }
               $1 == "NoRepair" { repair = $3 }
               END { show() }'
}
# read_entries: $listed, what the installed programs list, once Wine has it
# to give (a query just after an install may find the list empty).
read_entries() {
    for _ in $(seq 20); do
        listed=$(entries)
        [ -n "$listed" ] && return
        sleep 0.5
    done
}

# shows_and_closes WHAT: starts the installed tervalo.exe ($programs), and
# checks that it shows its window (WHAT says where it was started from)
# and ends cleanly when it is closed.
shows_and_closes() {
    start_program "$programs/tervalo.exe"
    check "$1 shows its window" test -n "$main"
    if [ -n "$main" ]; then
        close_tervalo
        check "and closes with exit code 0 (got ${status:-still running})" test "$status" = 0
    fi
    stop_program
}

# upgrade_and_remove PACKAGE HOLDS [WXS]: the later version 9.8.7 of the
# package installed ($msi), made from the zip unpacked in $work/zip (from
# WXS, the per-user package's sources, where given), installed over it in
# place and then removed ($removed, the exit code): checks that it goes in
# with one entry listed, and that its folder ($programs) still holds the
# three files. PACKAGE and HOLDS name them in what is checked.
upgrade_and_remove() {
    next="$work/$(basename "$msi" | sed "s/-$version-/-9.8.7-/")"
    # shellcheck disable=SC2086 # no sources named: none passed
    sh "$source/scripts/windows/msi.sh" "$work/zip" 9.8.7 "$next" ${3:-}
    quietly /i "$next"
    upgraded=$code
    check "a later version's $1 installs over it (exit code $upgraded)" test "$upgraded" = 0
    read_entries
    check "the installed programs then list only Tervalo 9.8.7 (got: $listed)" test "$listed" = "9.8.7 0x1 0x1"
    check "$2 still holds the three files" \
        test "$(ls "$programs" 2>/dev/null | tr '\n' ' ')" = "LICENSE.txt NOTICES.txt tervalo.exe "

    quietly /x "$next"
    removed=$code
    check "msiexec /x removes it (exit code $removed)" test "$removed" = 0
}

# quietly ARGUMENT...: msiexec with no interface at all (/qn), waited for
# until Wine is idle; $code is its exit code.
quietly() {
    wine msiexec "$@" /qn >/dev/null 2>&1
    # shellcheck disable=SC2034 # for the scripts that source this
    code=$?
    wineserver -w
}
