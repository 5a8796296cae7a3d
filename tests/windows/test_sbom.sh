#!/bin/sh
# The Windows downloads' bills of materials (tests/sbom/check.mjs): valid,
# each naming its artefact and the files inside by their checksums, and
# tervalo.exe's holding every library the linker's map shows placed in it;
# with one of those taken out, the check fails. The build holds the
# notices to the bill of materials: a notice missing, or one for code that
# is not inside, and it stops.
# Usage: tests/windows/test_sbom.sh path/to/build-win
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
for_build "$1"
scratch
check "tervalo.exe's bill of materials, against the linker's map" \
    sh "$here/../sbom/check.sh" "$build/files/tervalo.exe.cdx.json" "$build/files/tervalo.exe" --map "$build/tervalo.map"
check "the zip's" sh "$here/../sbom/check.sh" "$zip.cdx.json" "$zip" --files "$build/files"
for msi in "${zip%.zip}.msi" "${zip%.zip}-user.msi"; do
    check "$(basename "$msi")'s" \
        sh "$here/../sbom/check.sh" "$msi.cdx.json" "$msi" --files "$build/files" --except tervalo.exe.cdx.json
done
# libpng, one of the libraries inside Qt, left out.
python3 - "$build/files/tervalo.exe.cdx.json" "$work/without.json" <<'LEAVE'
import json, sys
bom = json.load(open(sys.argv[1]))
qt = bom["components"][0]
qt["components"] = [c for c in qt["components"] if c["bom-ref"] != "qt:BundledLibpng"]
json.dump(bom, open(sys.argv[2], "w"))
LEAVE
check "and a bill without libpng fails against the map" \
    sh -c '! sh "$1/../sbom/check.sh" "$2/without.json" "$3/files/tervalo.exe" --map "$3/tervalo.map" >"$2/without.log"' \
    - "$here" "$work" "$build"

# writes_bill NOTICES: the build's writing of tervalo.exe's bill with
# those notices succeeds.
writes_bill() {
    (cd "$source" && . scripts/sourced/sbom.sh \
        && sbom windows "$build" "$build/files/tervalo.exe" "$work/bill.json" --notices "$1") 2>"$work/bill.log"
    status=$?
    sed 's/^/  /' "$work/bill.log"
    return $status
}
refuses_bill() { ! writes_bill "$1"; }
check "the build writes it with the notices shipped" writes_bill "$build/files/NOTICES.txt"
grep -v '^- libpng ' "$build/files/NOTICES.txt" >"$work/no-libpng.txt"
check "and stops with libpng's notice missing" refuses_bill "$work/no-libpng.txt"
sed 's/^- zlib 1\.3\.1$/- MD4C 0.5.2 (Markdown parser)\n\n&/' "$build/files/NOTICES.txt" >"$work/markdown.txt"
check "or with a notice for the Markdown parser, which is not inside" refuses_bill "$work/markdown.txt"
finish
