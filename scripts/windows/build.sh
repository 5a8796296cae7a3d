#!/bin/sh
# Cross-builds Tervalo for 64-bit Windows in build-win/: tervalo.exe, and
# tervalo-<version>-win64.zip and .msi. It is built in the project's minimal
# Debian 13 (scripts/windows/build-debian13.sh), against Qt for Windows
# from the cache that qt.sh fills (built once per machine).
#   TERVALO_WIN_TESTS=OFF    the program alone, without the test suites
#   TERVALO_SIGN_PKCS12      signed with that certificate (scripts/windows/sign.sh
#                            says what else it takes); unsigned by default
# Each download's bill of materials (CycloneDX) is beside it, tervalo.exe's
# in the zip.
set -eu
cd "$(dirname "$0")/../.."
qt=$(sh scripts/windows/qt.sh)
sh scripts/debian/system.sh --with "$qt" 13 build-win \
    scripts/windows/build-debian13.sh "/opt/$(basename "$qt")" /out "${TERVALO_WIN_TESTS:-ON}"
# Signed when told to; each download's bill of materials beside it, for
# the bytes handed out.
if [ -n "${TERVALO_SIGN_PKCS12:-}" ]; then
    sh scripts/windows/sign.sh build-win
else
    sh scripts/windows/sbom.sh build-win
fi
ls -l build-win/files/tervalo.exe build-win/tervalo-*-win64.zip build-win/tervalo-*-win64.msi \
    build-win/tervalo-*-win64-user.msi build-win/*.cdx.json
