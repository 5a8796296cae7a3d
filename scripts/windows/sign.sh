#!/bin/sh
# Signs the Windows build in BUILD with the certificate the environment
# names: tervalo.exe first, so that the zip and the MSIs carry the signed
# program (packed again, as the build packs them, its bill of materials
# too), then both MSIs, and their bills of materials are written again.
# SHA-256 Authenticode, by Debian's osslsigncode.
#   TERVALO_SIGN_PKCS12         the certificate and its key, a PKCS#12 file
#   TERVALO_SIGN_PASSWORD_FILE  the file that holds its password
#   TERVALO_SIGN_TIMESTAMP      optional: an RFC 3161 timestamp server's URL
# Usage: scripts/windows/sign.sh BUILD
set -eu
[ -d "${1:-}/files" ] || { echo "usage: $0 BUILD" >&2; exit 2; }
: "${TERVALO_SIGN_PKCS12:?names no certificate}" "${TERVALO_SIGN_PASSWORD_FILE:?names no password file}"
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# sign FILE: FILE signed in place.
sign() {
    osslsigncode sign -pkcs12 "$TERVALO_SIGN_PKCS12" -readpass "$TERVALO_SIGN_PASSWORD_FILE" -h sha256 \
        -n "Tervalo" ${TERVALO_SIGN_TIMESTAMP:+-ts "$TERVALO_SIGN_TIMESTAMP"} -in "$1" -out "$1.signed" >/dev/null
    mv "$1.signed" "$1"
    echo "signed: $1"
}

sign "$build/files/tervalo.exe"
sh "$here/scripts/debian/system.sh" 13 "$build" scripts/windows/package-debian13.sh /out
sign "$build/tervalo-$version-win64.msi"
sign "$build/tervalo-$version-win64-user.msi"
# The bills of materials beside them, for the signed bytes.
sh "$here/scripts/windows/sbom.sh" "$build"
