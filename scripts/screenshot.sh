#!/bin/sh
# Takes docs/screenshot.png from the running program in a virtual X server.
# Usage: scripts/screenshot.sh [path/to/tervalo] [output.png]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-"$here/build/tervalo"}
output=${2:-"$here/docs/screenshot.png"}

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$tervalo" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$program" &
tervalo=$!
window=$(timeout 20 xdotool search --sync --name '^Tervalo Quiroval$' | head -n 1)
sleep 0.5 # let the first frame reach the screen
import -window "$window" "$output"
echo "wrote $output"
