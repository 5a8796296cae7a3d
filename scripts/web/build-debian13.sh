#!/bin/sh
# Builds the program for browsers in BUILD, with the Qt for WebAssembly at
# QT, in a minimal Debian 13 as root (scripts/web/build.sh runs it there,
# the Qt seen under /opt): Debian 13's emscripten, Qt host tools and fonts.
# Further arguments go to CMake.
# Usage: scripts/web/build-debian13.sh QT BUILD [CMAKE ARG...]
set -eu
[ $# -ge 2 ] || { echo "usage: $0 QT BUILD [CMAKE ARG...]" >&2; exit 2; }
qt=$1
build=$2
shift 2
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends emscripten cmake ninja-build \
    qt6-base-dev qt6-base-dev-tools fonts-dejavu-core fonts-texgyre fonttools terser >/dev/null
. scripts/web/emsdk.sh
# Qt's resource compiler writes each file's time into the program.
. scripts/sourced/source-date.sh
# The web preset of CMakePresets.json, with the Qt at $qt.
TERVALO_QT_PREFIX=$qt cmake --preset web -B "$build" "$@" >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
# For the bills of materials: Qt's own, and the Debian packages the rest
# came from, at the versions built with.
cp "$qt"/sbom/qtbase-*.spdx "$build/qt-sbom.spdx"
dpkg-query -W -f '${Package} ${Version} ${source:Package} ${source:Version}\n' \
    emscripten fonts-texgyre fonts-dejavu-core qt6-base-dev-tools >"$build/packages.txt"
# The site's notices, with the licences of the packages it was built with.
sh scripts/web/notices.sh >"$build/NOTICES.txt"
# They name the Qt linked in, and each library of Qt's own that the
# program's link names.
version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' "$qt/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake")
grep -q "^1\. Qt $version\$" "$build/NOTICES.txt" \
    || { echo "NOTICES.txt does not name Qt $version, the Qt linked in" >&2; exit 1; }
for name in $(sed -n '/^build tervalo\.js:/,/^$/p' "$build/build.ninja" | grep -o 'libQt6Bundled[A-Za-z0-9]*\.a' | sort -u | sed 's/libQt6Bundled\(.*\)\.a/\1/'); do
    grep -qi "^- $name" "$build/NOTICES.txt" \
        || { echo "NOTICES.txt gives no notice of Qt's bundled $name" >&2; exit 1; }
done
