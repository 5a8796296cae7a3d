#!/bin/sh
# Lays out, from the program built for browsers (tervalo.js, tervalo.wasm,
# NOTICES.txt in PROGRAM), what is handed out, in OUT: the site in
# OUT/site/, index.html at its top, its zip, OUT/tervalo-<version>-web.zip,
# the same in one file, OUT/tervalo.html, and for learning platforms
# OUT/tervalo-<version>-scorm12.zip.
# Usage: scripts/web/site.sh PROGRAM OUT
set -eu
cd "$(dirname "$0")/../.."
program=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$program/CMakeCache.txt")

site=$out/site
# The pictures the page decodes for the program, by file name, as the page
# names them: the window's two and the site's icon, for the notices' title
# bars.
pictures=$(sed -n 's/.*data-pictures="\([^"]*\)".*/\1/p' web/index.html)
rm -rf "$site"
mkdir -p "$site"
cp "$program/tervalo.js" "$program/tervalo.wasm" "$site/"
# The page (web/): its scripts as they are; index.html and sw.js below.
cp web/tervalo-*.js web/tervalo.css web/manifest.webmanifest "$site/"
# fflate, which unpacks the program where the browser cannot: from npm, as
# the lock file beside the page pins it.
npm=$out/npm
rm -rf "$npm"
mkdir -p "$npm"
cp web/package.json web/package-lock.json "$npm/"
(cd "$npm" && npm ci --no-audit --no-fund --loglevel=error --ignore-scripts)
cp "$npm/node_modules/fflate/umd/index.js" "$site/fflate.js"
# The pictures as small as the same pixels allow: the house's JPEG is at
# its smallest already (jpegtran -optimize makes it no smaller); the globe
# as lossless WebP, which every browser the page serves decodes; the icons
# packed again by zopfli. Each is checked against what it was made from,
# pixel for pixel.
cp assets/house.jpg "$site/"
cwebp -quiet -lossless -exact -z 9 -metadata none assets/globe.png -o "$site/globe.webp"
same_pixels() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ] \
        || { echo "site.sh: $2 is not the same pixels as $1" >&2; exit 1; }
}
dwebp -quiet "$site/globe.webp" -o "$out/globe.webp.png"
same_pixels assets/globe.png "$out/globe.webp.png"
rm "$out/globe.webp.png"
# The icons: the middle of the globe drawing, square.
for size in 192 512; do
    rsvg-convert -h "$size" assets/globe.svg \
        | convert png:- -gravity center -crop "${size}x$size+0+0" +repage -strip "PNG32:$out/icon-$size.png"
    zopflipng -y -m "$out/icon-$size.png" "$site/icon-$size.png" >/dev/null
    same_pixels "$out/icon-$size.png" "$site/icon-$size.png"
    rm "$out/icon-$size.png"
done
cp LICENSE "$site/LICENSE.txt"
{
    cat "$program/NOTICES.txt"
    printf '\n============================================================================\n'
    printf '8. fflate %s (fflate.js)\n' "$(sed -n 's/^  "version": "\(.*\)",$/\1/p' "$npm/node_modules/fflate/package.json")"
    printf '============================================================================\n\n'
    echo "The page's gzip inflater, where the browser has none (fflate.js, as npm"
    echo "ships it: https://github.com/101arrowz/fflate). Its licence:"
    echo
    cat "$npm/node_modules/fflate/LICENSE"
} >"$site/NOTICES.txt"

# The page is told how large the program is, for its progress bar, and
# the version built: each attribute written whole. The window's size it
# has as designed must be the layout's (the form's own, its first width
# and height).
wasm_size=$(stat -c %s "$site/tervalo.wasm")
width=$(sed -n 's#^ *<width>\([0-9]*\)</width>#\1#p' window/unit1.ui | head -n 1)
height=$(sed -n 's#^ *<height>\([0-9]*\)</height>#\1#p' window/unit1.ui | head -n 1)
grep -q "data-width=\"$width\" data-height=\"$height\"" web/index.html \
    || { echo "site.sh: web/index.html's window is not the layout's ${width}x$height" >&2; exit 1; }
for attribute in data-wasm-size data-version; do
    [ "$(grep -c " $attribute=\"[^\"]*\"" web/index.html)" = 1 ] \
        || { echo "site.sh: web/index.html has not one $attribute" >&2; exit 1; }
done
sed -e "s/ data-wasm-size=\"[^\"]*\"/ data-wasm-size=\"$wasm_size\"/" \
    -e "s/ data-version=\"[^\"]*\"/ data-version=\"$version\"/" \
    web/index.html >"$site/index.html"
for picture in $pictures; do
    [ -f "$site/$picture" ] || { echo "build.sh: the page would decode $picture, which the site lacks" >&2; exit 1; }
done

# The service worker keeps the site's files as laid out so far (the
# precompressed copies are the same files again) and is named by them: a
# change of any file makes a new one, which replaces the kept copy. What
# the start does not need it keeps only once fetched (fflate.js where the
# browser unpacks gzip itself).
all=$(cd "$site" && find . -type f | sed 's#^\./##' | LC_ALL=C sort)
later="LICENSE.txt NOTICES.txt fflate.js icon-512.png"
for f in $later; do
    [ -f "$site/$f" ] || { echo "build.sh: the service worker would keep $f later, which the site lacks" >&2; exit 1; }
done
# shellcheck disable=SC2086 # the lists are split on purpose
start=$(printf '%s\n' $all | grep -vxF "$(printf '%s\n' $later)")
stamp=$(cd "$site" && cat $all | sha256sum | cut -c1-16)
quoted() { printf '"%s", ' "$@" | sed 's/, $//'; }
# shellcheck disable=SC2086
site_line="const site = { kept: \"tervalo-$version-$stamp\", start: [$(quoted $start)], later: [$(quoted $later)] };"
grep -q '^const site = ' web/sw.js || { echo "site.sh: web/sw.js has no line for the site" >&2; exit 1; }
sed -e "s|^const site = .*|$site_line|" web/sw.js >"$site/sw.js"

# Precompressed copies of the program and of every text file, for servers
# that send them (gzip, brotli); the originals stay for those that do not.
for f in tervalo.wasm $(cd "$site" && ls -- *.js *.css *.html *.txt *.webmanifest); do
    gzip -9 -n -k -f "$site/$f"
    brotli -q 11 -f -k "$site/$f"
done

# The site's bill of materials (CycloneDX), each of its files by its
# checksum; the service worker need not keep it. The notices must agree
# with it.
. scripts/sourced/source-date.sh
. scripts/sourced/sbom.sh
sbom web "$program" "$site" "$site/tervalo.cdx.json" --files "$site" --notices "$site/NOTICES.txt"

# The same in one file, for a disk, a stick or a shared folder: it opens
# with a double-click, with no server and no network.
node scripts/web/onefile.mjs "$site" "$out/tervalo.html"
sbom web "$program" "$out/tervalo.html" "$out/tervalo.html.cdx.json"

# For learning platforms: the SCORM 1.2 package.
sh scripts/web/scorm.sh "$site" "$out/tervalo-$version-scorm12.zip" "$program"

# The zip: the site as it is, in a fixed order with fixed times and modes
# (none of its files is a program to run), so that two builds of the same
# sources give the same zip.
. scripts/sourced/fixed-zip.sh
zip="$out/tervalo-$version-web.zip"
find "$site" -type f -exec chmod 0644 {} +
fixed_zip "$zip" "$site"
sbom web "$program" "$zip" "$zip.cdx.json" --files "$site"
ls -l "$site/tervalo.wasm" "$zip" "$out/tervalo.html" "$out/tervalo-$version-scorm12.zip"
