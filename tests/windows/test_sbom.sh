#!/bin/sh
# The Windows downloads' bills of materials (tests/sbom/check.mjs): valid,
# each naming its artefact and the files inside by their checksums, and
# tervalo.exe's holding every library the linker's map shows placed in it;
# with one of those taken out, the check fails.
# Usage: tests/windows/test_sbom.sh path/to/build-win
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/harness.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/tervalo-$version-win64.zip
check "tervalo.exe's bill of materials, against the linker's map" \
    sh "$here/sbom/check.sh" "$build/files/tervalo.exe.cdx.json" "$build/files/tervalo.exe" --map "$build/tervalo.map"
check "the zip's" sh "$here/sbom/check.sh" "$zip.cdx.json" "$zip" --files "$build/files"
for msi in "${zip%.zip}.msi" "${zip%.zip}-user.msi"; do
    check "$(basename "$msi")'s" \
        sh "$here/sbom/check.sh" "$msi.cdx.json" "$msi" --files "$build/files" --except tervalo.exe.cdx.json
done
# HarfBuzz, one of the libraries inside Qt, left out.
python3 - "$build/files/tervalo.exe.cdx.json" "$work/without.json" <<'LEAVE'
import json, sys
bom = json.load(open(sys.argv[1]))
qt = bom["components"][0]
qt["components"] = [c for c in qt["components"] if c["bom-ref"] != "qt:BundledHarfbuzz"]
json.dump(bom, open(sys.argv[2], "w"))
LEAVE
check "and a bill without HarfBuzz fails against the map" \
    sh -c '! sh "$1/sbom/check.sh" "$2/without.json" "$3/files/tervalo.exe" --map "$3/tervalo.map" >"$2/without.log"' \
    - "$here" "$work" "$build"
finish
