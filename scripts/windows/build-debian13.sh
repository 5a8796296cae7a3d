#!/bin/sh
# Builds Tervalo for 64-bit Windows in BUILD, in a minimal Debian 13 as root
# (scripts/windows/build.sh runs it there, the Qt at its prefix under
# /opt): tervalo.exe, and tervalo-<version>-win64.zip and .msi, each with
# the program, its licence and its notices (laid out by cmake --install in
# BUILD/files/), with Debian 13's MinGW-w64, Qt host tools, fonts and wixl.
#   TESTS=OFF    the program alone, without the test suites
# Usage: scripts/windows/build-debian13.sh QT BUILD [TESTS]
set -eu
[ $# -ge 2 ] || { echo "usage: $0 QT BUILD [ON|OFF]" >&2; exit 2; }
qt=$1
build=$2
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake make \
    g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools fonts-texgyre fonttools \
    wixl msitools faketime python3 zip >/dev/null
. scripts/sourced/source-date.sh

# The windows preset of CMakePresets.json, with the Qt at $qt, its prefix.
. scripts/sourced/qt-version.sh
[ "$qt" = "/opt/$qt_windows" ] || { echo "the Qt must be at its prefix, not $qt" >&2; exit 2; }
TERVALO_QT_PREFIX=$qt cmake --preset windows -B "$build" -DBUILD_TESTING="${3:-ON}" >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
# The Qt linked in, for the tests to hold the notices to.
sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' "$qt/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake" >"$build/qt-version"
# For the bills of materials: Qt's own, and the Debian packages the rest
# came from, at the versions built with.
cp "$qt"/sbom/qtbase-*.spdx "$build/qt-sbom.spdx"
dpkg-query -W -f '${Package} ${Version} ${source:Package} ${source:Version}\n' \
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev fonts-texgyre qt6-base-dev-tools >"$build/packages.txt"
rm -rf "$build/files"
cmake --install "$build" --prefix "$build/files" --strip >/dev/null
sh scripts/windows/package-debian13.sh "$build" --installed
