# Sourced by the tests that run tervalo.exe under Wine (this folder's
# test_*.sh and uia.sh), after harness.sh: a throw-away Wine prefix in a
# virtual X server of its own, and the program started and found as a
# person starts it.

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

# quietly ARGUMENT...: msiexec with no interface at all (/qn), waited for
# until Wine is idle; $code is its exit code.
quietly() {
    wine msiexec "$@" /qn >/dev/null 2>&1
    # shellcheck disable=SC2034 # for the scripts that source this
    code=$?
    wineserver -w
}
