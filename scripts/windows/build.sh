#!/bin/sh
# Cross-builds Tervalo for 64-bit Windows in build-win/: tervalo.exe, and
# tervalo-<version>-win64.zip and .msi. It is built in the project's minimal
# Debian 13 (scripts/windows/build-debian13.sh), against Qt for Windows
# from the cache that qt.sh fills (built once per machine).
#   TERVALO_WIN_TESTS=OFF    the program alone, without the test suites
#   TERVALO_SIGN_PKCS12      signed with that certificate (scripts/windows/sign.sh
#                            says what else it takes); unsigned by default
set -eu
cd "$(dirname "$0")/../.."
qt=$(sh scripts/windows/qt.sh)
sh scripts/debian/system.sh --with "$qt" 13 build-win \
    scripts/windows/build-debian13.sh "/opt/$(basename "$qt")" /out "${TERVALO_WIN_TESTS:-ON}"
[ -z "${TERVALO_SIGN_PKCS12:-}" ] || sh scripts/windows/sign.sh build-win
ls -l build-win/files/tervalo.exe build-win/tervalo-*-win64.zip build-win/tervalo-*-win64.msi
