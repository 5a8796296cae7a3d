#!/bin/sh
# Start-up, memory and click latency of tervalo against an empty Qt window,
# in a virtual X server. Usage: bench/run.sh [build folder] [pairs] [clicks]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
pairs=${2:-20}
clicks=${3:-60}
tervalo="$build/tervalo"
baseline="$build/bench/baseline"
xprobe="$build/bench/xprobe"

. "$here/tests/harness.sh"
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb

# One start: launch to window mapped (ms), and the run's peak RSS (KiB).
start() { # program title
    "$xprobe" start "$2" -- /usr/bin/time -f %M -o "$work/rss" "$1" 2>/dev/null | sed 's/map_ms=//' >"$work/ms"
    echo "$(cat "$work/ms") $(cat "$work/rss")"
}

# A start of each to warm the caches, then alternating pairs.
start "$tervalo" "Tervalo Quiroval" >/dev/null
start "$baseline" "Empty Qt Window" >/dev/null
: >"$work/pairs"
i=0
while [ "$i" -lt "$pairs" ]; do
    echo "$(start "$tervalo" "Tervalo Quiroval") $(start "$baseline" "Empty Qt Window")" >>"$work/pairs"
    i=$((i + 1))
done

"$xprobe" clicks "Tervalo Quiroval" "$clicks" 894 228 -- "$tervalo" 2>/dev/null | sed 's/click_ms=//' >"$work/clicks"

# Median, min and max of a column of numbers.
stats() {
    sort -n | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median %8.2f   min %8.2f   max %8.2f", m, v[1], v[NR] }'
}

echo "Start-up, launch to window mapped, $pairs pairs (ms):"
echo "  tervalo   $(cut -d' ' -f1 "$work/pairs" | stats)"
echo "  baseline  $(cut -d' ' -f3 "$work/pairs" | stats)"
echo "  ratio     $(awk '{ printf "%.4f\n", $1 / $3 }' "$work/pairs" | stats)   (tervalo/baseline, pair by pair)"
echo "Peak RSS (MiB):"
echo "  tervalo   $(awk '{ print $2 / 1024 }' "$work/pairs" | stats)"
echo "  baseline  $(awk '{ print $4 / 1024 }' "$work/pairs" | stats)"
echo "  extra     $(awk '{ print ($2 - $4) / 1024 }' "$work/pairs" | stats)"
echo "Click on a mark to notice mapped, $(wc -l <"$work/clicks") clicks (ms):"
echo "  tervalo   $(stats <"$work/clicks")"
