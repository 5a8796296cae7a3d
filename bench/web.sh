#!/bin/sh
# Times the web page against a one-line Qt page built with the same Qt and
# served the same way: from navigation to the first complete frame, on a
# first visit and from the site's kept copy, the two pages alternately in
# one go; and the page's memory, and the site's transferred sizes.
# With --sweep, the first visit's start-up a second way (bench/websweep.mjs):
# each start looked at once by the X server, at a time swept over the rounds.
# Needs the site built (scripts/web/build.sh) and the web test's packages.
# Usage: bench/web.sh [--sweep] [rounds]
# Both pages are served with their brotli copies, as docs/web.md's servers
# serve them; with TERVALO_BENCH_PLAIN=1, every file as it is. With
# TERVALO_BENCH_LAYER=1, also the work of the layer for screen readers
# (bench/web.mjs).
set -eu
sweep=
[ "${1:-}" = --sweep ] && { sweep=1; shift; }
cd "$(dirname "$0")/.."
qt=$(sh scripts/web/qt.sh)
sh scripts/debian/system.sh --with "$qt" 13 build-web-bench \
    scripts/web/build-debian13.sh "/opt/$(basename "$qt")" /out/program -DTERVALO_WEB_BENCH=ON

# The one-line page: the same site, with the baseline in the program's place.
rm -rf build-web-bench/site
cp -r build-web/site build-web-bench/site
cp build-web-bench/program/baseline.js build-web-bench/site/tervalo.js
cp build-web-bench/program/baseline.wasm build-web-bench/site/tervalo.wasm
# It has no pictures for the page to decode.
sed -i -e "s/data-wasm-size=\"[0-9]*\"/data-wasm-size=\"$(stat -c %s build-web-bench/site/tervalo.wasm)\"/" \
    -e 's/data-pictures="[^"]*"/data-pictures=""/' build-web-bench/site/index.html
# Compressed copies of what changed, as the site has them: both are served
# the same way.
for f in tervalo.wasm tervalo.js index.html; do
    gzip -9 -n -k -f "build-web-bench/site/$f"
    brotli -q 11 -f -k "build-web-bench/site/$f"
done

for f in build-web/site/tervalo.wasm build-web/site/tervalo.js build-web-bench/site/tervalo.wasm; do
    printf '%s: %s B, gzip -9 %s B, brotli -q 11 %s B\n' "$f" "$(stat -c %s "$f")" \
        "$(gzip -9 -n -c "$f" | wc -c)" "$(brotli -q 11 -c "$f" | wc -c)"
done
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
home=$(mktemp -d)
xvfb=
trap 'if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi; rm -rf "$home"' EXIT
if [ -n "$sweep" ]; then
    . tests/shared/harness.sh
    start_xvfb 1366x900
    HOME=$home node bench/websweep.mjs build-web/site build-web-bench/site "$@"
else
    HOME=$home node bench/web.mjs build-web/site build-web-bench/site "$@"
fi
