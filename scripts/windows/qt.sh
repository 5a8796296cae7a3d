#!/bin/sh
# Makes sure Qt 6.4.2 for 64-bit Windows (MinGW-w64) is in the cache and
# prints its folder. Debian has no such package, so it is built once per
# machine from Debian's own qt6-base source, the same Qt as the Linux build.
# Static, its runtime included: the program built with it is one .exe.
#
#   TERVALO_QT_WIN          the cache: where that Qt lives
#                           (default ~/.cache/tervalo/qt6.4.2-win64-mingw-static)
#   TERVALO_QT_WIN_ARCHIVE  optional: a .tar.xz of a Qt built by this same
#                           script; unpacked instead of building
#
# Building takes about 48 minutes on 2 cores; everything else here, seconds.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache=${TERVALO_QT_WIN:-"${HOME:-/var/cache}/.cache/tervalo/qt6.4.2-win64-mingw-static"}

. "$here/../qtcache.sh"
use_cached_qt "$cache" "${TERVALO_QT_WIN_ARCHIVE:-}"
install_for_qt cmake ninja-build perl dpkg-dev \
    xz-utils g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools

work=$(mktemp -d "${TMPDIR:-/tmp}/tervalo-qt-win.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
unpack_qt_source

# The toolchain goes inside the cache, so that Qt's own toolchain file keeps
# finding it after this work folder is gone.
building="$cache.building"
rm -rf "$building"
mkdir -p "$building"
cp "$here/mingw-w64.cmake" "$building/mingw-toolchain.cmake"

# Release, static, Qt's bundled image, compression, font and regex
# libraries, and only what the program uses. Debian's source leaves out the Wintab header,
# so tablet events are off.
mkdir build
cd build
../qtbase-everywhere-src-6.4.2/configure -xplatform win32-g++ -qt-host-path /usr -prefix "$building" -release -static -static-runtime \
    -nomake examples -nomake tests -no-opengl -no-dbus -no-feature-tabletevent \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-vulkan \
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
       -DCMAKE_TOOLCHAIN_FILE="$building/mingw-toolchain.cmake" >/dev/null
cmake --build . --parallel "$(nproc)"
cmake --install . >/dev/null
# Relocatable: Qt's toolchain file finds the MinGW one beside the tree.
sed -i "s#\"$building/mingw-toolchain.cmake\"#\"\${CMAKE_CURRENT_LIST_DIR}/../../../mingw-toolchain.cmake\"#" \
    "$building/lib/cmake/Qt6/qt.toolchain.cmake" "$building/lib/cmake/Qt6BuildInternals/QtBuildInternalsExtra.cmake"
mv "$building" "$cache"
echo "$cache"
