#!/bin/sh
# The web downloads' bills of materials (tests/sbom/check.mjs): the site's
# (inside it) and its zip's, tervalo.html's, the SCORM package's (inside
# it) and its zip's; valid, each naming its artefact and the files inside
# by their checksums, and holding every library the linker's map shows
# placed in the program.
# Usage: tests/web/test_sbom.sh path/to/site   (the build's site/, beside program/)
set -u
site=$(cd "$1" && pwd)
out=$(dirname "$site")
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/shared/harness.sh"
map=$out/program/tervalo.map
zip=$(ls "$out"/tervalo-*-web.zip)
scorm=$(ls "$out"/tervalo-*-scorm12.zip)
bom() { sh "$here/sbom/check.sh" "$@"; }
check "the site's bill of materials, against the linker's map" bom "$site/tervalo.cdx.json" "$site" --files "$site" --map "$map"
check "its zip's" bom "$zip.cdx.json" "$zip" --files "$site"
check "tervalo.html's" bom "$out/tervalo.html.cdx.json" "$out/tervalo.html" --map "$map"
check "the SCORM package's, inside it (but for the manifest, which lists it)" \
    bom "$out/scorm/tervalo.cdx.json" "$out/scorm" --files "$out/scorm" --except imsmanifest.xml --map "$map"
check "and its zip's" bom "$scorm.cdx.json" "$scorm" --files "$out/scorm"
finish
