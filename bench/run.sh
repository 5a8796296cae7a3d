#!/bin/sh
# Start-up, memory and click latency of tervalo against two anchors, in a
# virtual X server: an empty Qt window, and the same window with one line of
# bold 19-pixel text in the marks' font (what drawing any text costs).
# Usage: bench/run.sh [build folder] [rounds] [clicks]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-tests}" && pwd)
rounds=${2:-21}
clicks=${3:-60}
tervalo="$build/tervalo"
baseline="$build/bench/baseline"
xprobe="$build/bench/xprobe"

. "$here/tests/shared/harness.sh"
uses_table=$here/tests/shared/wateruses.json
. "$here/tests/shared/wateruses.sh"
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb

# One start: launch to window mapped and to first complete frame (ms), and
# the run's peak RSS (KiB).
start() { # title command...
    title=$1
    shift
    : >"$work/rss"
    "$xprobe" start "$title" -- /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/out" 2>>"$work/errors" || true
    echo "$(sed 's/map_ms=//; s/frame_ms=//' "$work/out") $(cat "$work/rss")"
}
run_tervalo() { start "Tervalo Quiroval" "$tervalo"; }
run_empty() { start "Empty Qt Window" "$baseline"; }
run_text() { start "One Line Qt Window" "$baseline" text; }

# A start of each to warm the caches, then alternating triples.
run_tervalo >/dev/null
run_empty >/dev/null
run_text >/dev/null
: >"$work/runs"
i=0
while [ "$i" -lt "$rounds" ]; do
    echo "$(run_tervalo) $(run_empty) $(run_text)" >>"$work/runs"
    i=$((i + 1))
done
# A round where a start failed (see the errors below) is left out whole.
awk 'NF == 9' "$work/runs" >"$work/complete"
mv "$work/complete" "$work/runs"
grep "^xprobe:" "$work/errors" | sort | uniq -c | sed "s/^/failed start: /" || true
# Columns: 1-3 tervalo map, frame, rss; 4-6 empty; 7-9 one line of text.

# shellcheck disable=SC2046 # D's place, split on purpose
"$xprobe" clicks "Tervalo Quiroval" "$clicks" $(use_at D) -- "$tervalo" >"$work/out" 2>/dev/null
sed 's/click_ms=//; s/text_ms=//' "$work/out" >"$work/clicks"

# Median, min and max of a column of numbers.
stats() {
    sort -n | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median %8.2f   min %8.2f   max %8.2f", m, v[1], v[NR] }'
}
column() { cut -d' ' -f"$1" "$work/runs" | stats; }
ratio() { awk -v a="$1" -v b="$2" '{ printf "%.4f\n", $a / $b }' "$work/runs" | stats; }

echo "Launch to window mapped, $(wc -l <"$work/runs") of $rounds alternating rounds (ms):"
echo "  tervalo        $(column 1)"
echo "  empty window   $(column 4)"
echo "  one-line text  $(column 7)"
echo "  ratio to empty $(ratio 1 4)"
echo "  ratio to text  $(ratio 1 7)"
echo "Launch to first complete frame (ms):"
echo "  tervalo        $(column 2)"
echo "  empty window   $(column 5)"
echo "  one-line text  $(column 8)"
echo "  ratio to empty $(ratio 2 5)"
echo "  ratio to text  $(ratio 2 8)   (goal: at most 1.25)"
echo "Peak RSS (MiB):"
echo "  tervalo        $(awk '{ print $3 / 1024 }' "$work/runs" | stats)"
echo "  empty window   $(awk '{ print $6 / 1024 }' "$work/runs" | stats)"
echo "  one-line text  $(awk '{ print $9 / 1024 }' "$work/runs" | stats)"
echo "  over empty     $(awk '{ print ($3 - $6) / 1024 }' "$work/runs" | stats)   (goal: at most 5)"
echo "Click on a mark, $(wc -l <"$work/clicks") clicks (ms):"
echo "  to notice mapped   $(cut -d' ' -f1 "$work/clicks" | stats)"
echo "  to its text shown  $(cut -d' ' -f2 "$work/clicks" | stats)   (goal: at most 16)"
