#!/bin/sh
# Writes the bill of materials of each Windows download in BUILD beside it
# (the zip's and the MSIs'; tervalo.exe's own is in the zip): at the end of
# the build, or of its signing (scripts/windows/sign.sh), so that each
# names the bytes handed out.
# Usage: scripts/windows/sbom.sh BUILD
set -eu
[ -d "${1:-}/files" ] || { echo "usage: $0 BUILD" >&2; exit 2; }
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
. scripts/sourced/source-date.sh
. scripts/sourced/sbom.sh
zip=$(ls "$build"/tervalo-*-win64.zip)
sbom windows "$build" "$zip" "$zip.cdx.json" --files "$build/files"
for msi in "${zip%.zip}.msi" "${zip%.zip}-user.msi"; do
    sbom windows "$build" "$msi" "$msi.cdx.json" --files "$build/files" --except tervalo.exe.cdx.json
done
