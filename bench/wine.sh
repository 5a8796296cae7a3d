#!/bin/sh
# Start-up of two Windows builds of tervalo under Wine, started alternately
# in one virtual X server and one Wine prefix: launch to window mapped and
# to first complete frame, timed by xprobe from the X server's side, and the
# ratio of the second to the first, run by run. The host's fonts are hidden,
# as on a PC without Century Gothic (tests/windows/wine.sh).
# With --sweep, the same a second way: each start is looked at once, at a
# time T swept over the rounds, and the median start-up is where half the
# looks find the window mapped, or complete.
# Usage: bench/wine.sh [--sweep] FIRST.exe SECOND.exe [rounds] [xprobe]
#   e.g. an earlier version's tervalo.exe against this one, or the one-line
#   window of the same build (baseline.exe) against it.
set -eu
sweep=
[ "$1" = --sweep ] && { sweep=1; shift; }
root=$(cd "$(dirname "$0")/.." && pwd)
first=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
second=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
rounds=${3:-15}
xprobe=${4:-"$root/build/bench/xprobe"}
# Each start runs from its program's folder: the probe is named from anywhere.
[ -x "$xprobe" ] || { echo "wine.sh: no probe at $xprobe (build bench/xprobe.cpp)" >&2; exit 2; }
xprobe=$(cd "$(dirname "$xprobe")" && pwd)/$(basename "$xprobe")

# nothing_measured FILE FIELDS: fails, saying why, when no line of FILE has
# FIELDS numbers (every start failed).
nothing_measured() {
    awk -v n="$2" 'NF == n { found = 1 } END { exit !found }' "$1" && return 0
    echo "wine.sh: no start measured anything; the probe said:" >&2
    sort "$work/errors" | uniq -c | sed 's/^/  /' >&2
    exit 1
}

# The Wine tests' own start, which finds harness.sh from its folder, $here.
here=$root/tests/windows
. "$root/tests/windows/wine.sh"
start_wine --no-host-fonts
# One Wine server for every start, as on a PC whose system is up.
wineserver -p

window() { # program: its window's title, and what it is started with
    case $(basename "$1") in
    baseline*) title="One Line Qt Window" arguments=text ;; # bench/baseline.cpp
    *) title="Tervalo Quiroval" arguments= ;;
    esac
}
start() { # program: "map_ms frame_ms" of one start
    window "$1"
    # shellcheck disable=SC2086 # no arguments, or one
    (cd "$(dirname "$1")" && "$xprobe" start "$title" -- wine "$(basename "$1")" $arguments) 2>>"$work/errors" \
        | sed 's/map_ms=//; s/frame_ms=//'
}

echo "first start of each: $(start "$first") / $(start "$second")"
if [ -n "$sweep" ]; then
    look() { # program T: "T look_ms mapped complete" of one start looked at once
        window "$1"
        # shellcheck disable=SC2086 # no arguments, or one
        (cd "$(dirname "$1")" && "$xprobe" look "$title" "$2" -- wine "$(basename "$1")" $arguments) 2>>"$work/errors" \
            | sed "s/^/$2 /; s/look_ms=//; s/mapped=//; s/complete=//"
    }
    times=${TERVALO_SWEEP:-"500 600 700 800 900 1000 1100 1200 1300 1400 1500"}
    : >"$work/looks"
    i=0
    while [ "$i" -lt "$rounds" ]; do
        # Each round takes the times in another order, and alternates which build goes first.
        # shellcheck disable=SC2086 # a list of times
        for t in $(printf '%s\n' $times | shuf); do
            if [ $((i % 2)) = 0 ]; then
                echo "1 $(look "$first" "$t")" >>"$work/looks"
                echo "2 $(look "$second" "$t")" >>"$work/looks"
            else
                echo "2 $(look "$second" "$t")" >>"$work/looks"
                echo "1 $(look "$first" "$t")" >>"$work/looks"
            fi
        done
        i=$((i + 1))
    done
    grep "^xprobe:" "$work/errors" | sort | uniq -c | sed "s/^/failed start: /" || true
    nothing_measured "$work/looks" 5
    # Per build and T: the looks' mean time, and the share that found the
    # window mapped and complete; then where each share crosses one half.
    awk 'NF == 5 { k = $1 " " $2; n[k]++; at[k] += $3; m[k] += $4; c[k] += $5 }
        END { for (k in n) printf "%s %.1f %.3f %.3f\n", k, at[k] / n[k], m[k] / n[k], c[k] / n[k] }' "$work/looks" \
        | sort -k1,1n -k2,2n >"$work/shares"
    half() { # build column: the time at which the share in that column first reaches 0.5
        awk -v b="$1" -v col="$2" '$1 == b { if ($col >= 0.5 && !done) {
                t = prev == "" ? $3 : pt + (0.5 - pv) / ($col - pv) * ($3 - pt); done = 1 }
                prev = 1; pt = $3; pv = $col }
            END { if (done) printf "%.1f", t; else printf "none" }' "$work/shares"
    }
    echo "Under Wine, one look per start, $rounds rounds over T: share of the looks that found the window"
    echo "mapped and complete, $(basename "$(dirname "$first")")/$(basename "$first") | $(basename "$(dirname "$second")")/$(basename "$second"):"
    echo "    T     look mapped complete |   look mapped complete"
    awk '{ row[$2] = row[$2] sprintf($1 == 1 ? "%6.0f %5.2f %5.2f" : " | %6.0f %5.2f %5.2f", $3, $4, $5) }
        END { for (t in row) printf "%5d   %s\n", t, row[t] }' "$work/shares" | sort -n
    m1=$(half 1 4) m2=$(half 2 4) c1=$(half 1 5) c2=$(half 2 5)
    echo "Half the looks find the window mapped at: $m1 / $m2 ms (ratio $(awk -v a="$m2" -v b="$m1" 'BEGIN { printf "%.3f", a / b }'))"
    echo "Half the looks find its complete frame at: $c1 / $c2 ms (ratio $(awk -v a="$c2" -v b="$c1" 'BEGIN { printf "%.3f", a / b }'))"
    exit
fi
: >"$work/runs"
i=0
while [ "$i" -lt "$rounds" ]; do
    echo "$(start "$first") $(start "$second")" >>"$work/runs"
    i=$((i + 1))
done
grep "^xprobe:" "$work/errors" | sort | uniq -c | sed "s/^/failed start: /" || true
nothing_measured "$work/runs" 4
awk 'NF == 4' "$work/runs" >"$work/complete"
mv "$work/complete" "$work/runs"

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
