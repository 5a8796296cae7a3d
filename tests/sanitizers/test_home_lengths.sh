#!/bin/sh
# Widget suites, sanitized, with HOME of every length from 1 to 60
# characters: a contributor's home folder must never decide whether the
# sanitizers' report at exit comes through. How long HOME is moves where
# the heap's small blocks land (Qt and fontconfig keep paths made from it),
# and GCC 12's LeakSanitizer misreads a dynamic TLS block that lands on
# one spot of a page (see ASAN_OPTIONS in ../CMakeLists.txt).
# Usage: test_home_lengths.sh SUITE[:SCALE]...   (the suites' programs)
set -u
. "$(dirname "$0")/../shared/harness.sh"
scratch
# Whatever the suites would write of their own goes here, not under HOME,
# which names no folder (nothing is made at the top of the file system).
# The rest of the environment is the caller's, as ctest gives it.
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export QT_QPA_PLATFORM=offscreen

# home N: a path of N characters, / and then Ns.
home() {
    printf '/%s' "$(printf "%$(($1 - 1))s" '' | tr ' ' N)" | cut -c "1-$1"
}

# one_case SUITE[:SCALE]: sets $program, $scale and $name for it.
one_case() {
    program=${1%%:*}
    scale=1
    case $1 in *:*) scale=${1#*:} ;; esac
    name="$(basename "$program") at scale $scale"
}

# run_all N SUITE[:SCALE]...: runs each suite with a HOME of N characters,
# keeping what it printed and how it ended.
run_all() {
    length=$1
    shift
    for suite in "$@"; do
        one_case "$suite"
        log="$work/$length-$(basename "$program")-$scale"
        HOME=$(home "$length") QT_SCALE_FACTOR=$scale "$program" >"$log.log" 2>&1
        echo $? >"$log.status"
    done
}

# passed LOG: true if that run exited 0; else shows how it ended.
passed() {
    [ "$(cat "$1.status")" = 0 ] && return 0
    tail -n 8 "$1.log" | sed 's/^/  /'
    return 1
}

# A length a job, as many at once as there are cores.
cores=$(nproc)
for length in $(seq 60); do
    [ "$(home "$length" | wc -c)" = $((length + 1)) ] || { echo "FAILED: no HOME of $length characters"; exit 1; }
    run_all "$length" "$@" &
    [ $((length % cores)) = 0 ] && wait
done
wait
for length in $(seq 60); do
    for suite in "$@"; do
        one_case "$suite"
        check "$name, HOME of $length characters" passed "$work/$length-$(basename "$program")-$scale"
    done
done
finish
