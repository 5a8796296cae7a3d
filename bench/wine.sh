#!/bin/sh
# Start-up of two Windows builds of tervalo under Wine, started alternately
# in one virtual X server and one Wine prefix: launch to window mapped and
# to first complete frame, timed by xprobe from the X server's side, and the
# ratio of the second to the first, run by run. The host's fonts are hidden,
# as on a PC without Century Gothic.
# Usage: bench/wine.sh FIRST.exe SECOND.exe [rounds] [xprobe]
#   e.g. the folder build of an earlier version against the one-file exe.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
first=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
second=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
rounds=${3:-15}
xprobe=${4:-"$here/build/bench/xprobe"}

. "$here/tests/harness.sh"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export FONTCONFIG_FILE="$work/fonts.conf"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$work/fc" >"$FONTCONFIG_FILE"
# One Wine server for every start, as on a PC whose system is up.
mkdir -p "$WINEPREFIX"
wineserver -p
wine wineboot -i >/dev/null 2>&1

start() { # program: "map_ms frame_ms" of one start
    (cd "$(dirname "$1")" && "$xprobe" start "Tervalo Quiroval" -- wine "$(basename "$1")") 2>>"$work/errors" \
        | sed 's/map_ms=//; s/frame_ms=//'
}

echo "first start of each: $(start "$first") / $(start "$second")"
: >"$work/runs"
i=0
while [ "$i" -lt "$rounds" ]; do
    echo "$(start "$first") $(start "$second")" >>"$work/runs"
    i=$((i + 1))
done
awk 'NF == 4' "$work/runs" >"$work/complete"
mv "$work/complete" "$work/runs"
grep "^xprobe:" "$work/errors" | sort | uniq -c | sed "s/^/failed start: /" || true

stats() { # [printf format of one number]
    sort -n | awk -v f="${1:-%8.1f}" '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median " f "   min " f "   max " f, m, v[1], v[NR] }'
}
column() { cut -d' ' -f"$1" "$work/runs" | stats; }
ratio() { awk -v a="$1" -v b="$2" '{ printf "%.4f\n", $a / $b }' "$work/runs" | stats %8.3f; }

echo "Under Wine, $(wc -l <"$work/runs") of $rounds alternating rounds (ms):"
echo "Launch to window mapped:"
echo "  $(basename "$(dirname "$first")")/$(basename "$first")   $(column 1)"
echo "  $(basename "$(dirname "$second")")/$(basename "$second")   $(column 3)"
echo "  ratio, second to first   $(ratio 3 1)"
echo "Launch to first complete frame:"
echo "  $(basename "$(dirname "$first")")/$(basename "$first")   $(column 2)"
echo "  $(basename "$(dirname "$second")")/$(basename "$second")   $(column 4)"
echo "  ratio, second to first   $(ratio 4 2)"
