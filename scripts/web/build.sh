#!/bin/sh
# Builds Tervalo for browsers (WebAssembly) in build-web/ and lays out the
# site in build-web/site/, index.html at its top, and its zip,
# build-web/tervalo-<version>-web.zip. Qt for WebAssembly comes from the
# cache that qt.sh fills (built once per machine).
set -eu
cd "$(dirname "$0")/../.."
top=$PWD
qt=$(sh scripts/web/qt.sh)
. scripts/web/emsdk.sh

"$qt/bin/qt-cmake" -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-web --parallel 2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp build-web/tervalo.js build-web/tervalo.wasm "$site/"
cp dist/web/tervalo-page.js dist/web/manifest.webmanifest "$site/"
# The window's pictures: the browser decodes them for the program.
cp assets/house.jpg assets/globe.png "$site/"
# The icons: the middle of the globe drawing, square.
for size in 192 512; do
    rsvg-convert -h "$size" assets/globe.svg \
        | convert png:- -gravity center -crop "${size}x$size+0+0" +repage -strip "PNG32:$site/icon-$size.png"
done
cp LICENSE "$site/LICENSE.txt"
sh scripts/web/notices.sh >"$site/NOTICES.txt"

# The page knows how large the program is, for its progress bar, and the
# service worker is named by what it keeps: a change of any file makes a new
# one, which replaces the kept copy.
wasm_size=$(stat -c %s "$site/tervalo.wasm")
sed "s/@WASM_SIZE@/$wasm_size/; s/@VERSION@/$version/" dist/web/index.html >"$site/index.html"
files="index.html tervalo-page.js tervalo.js tervalo.wasm house.jpg globe.png manifest.webmanifest icon-192.png icon-512.png"
stamp=$(cd "$site" && cat $files | sha256sum | cut -c1-16)
sed "s/@STAMP@/$version-$stamp/" dist/web/sw.js >"$site/sw.js"

# Precompressed copies, for servers that send them (gzip, brotli); the
# originals stay for those that do not.
for f in tervalo.wasm tervalo.js; do
    gzip -9 -n -k -f "$site/$f"
    brotli -q 11 -f -k "$site/$f"
done

# The zip: the site as it is, in a fixed order with fixed times, so that
# two builds of the same sources give the same zip.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
zip="$top/build-web/tervalo-$version-web.zip"
rm -f "$zip"
(
    cd "$site"
    find . -type f -exec touch -d "@$epoch" {} +
    find . -type f | sed 's#^\./##' | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$zip"
)
ls -l "$site/tervalo.wasm" "$zip"
