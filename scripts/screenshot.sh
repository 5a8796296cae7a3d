#!/bin/sh
# Takes docs/screenshot.png from the running program in a virtual X server.
# Usage: scripts/screenshot.sh [path/to/tervalo] [output.png]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-"$here/build/tervalo"}
output=${2:-"$here/docs/screenshot.png"}

. "$here/tests/shared/harness.sh"
tervalo=
trap 'kill $tervalo $xvfb 2>/dev/null || true' EXIT
start_xvfb

"$program" &
tervalo=$!
window=$(timeout 20 xdotool search --sync --name '^Tervalo Quiroval$' | head -n 1)
# Given the keyboard, as a desktop gives a new window.
xdotool windowfocus --sync "$window"
sleep 0.5 # let the first frame reach the screen
import -window "$window" "$output"
echo "wrote $output"
