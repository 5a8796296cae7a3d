#!/bin/sh
# Builds Qt 6.8.2 (qtbase) for 64-bit Windows into OUT, in a minimal Debian
# 13 as root (scripts/windows/qt.sh runs it there): from Debian's qt6-base
# source, unpacked by dpkg-source with Debian's patches applied, and the
# project's own (scripts/qt-patches/, and Windows' in
# scripts/windows/qt-patches/), cross-compiled with Debian 13's MinGW-w64,
# against Debian's Qt host tools of the same version. Static with the
# static runtime, so that a program is one .exe; optimized for size;
# without the parts the program never uses (scripts/qt-lite.txt and
# scripts/windows/qt-lite.txt). RECIPE, the recipe's fingerprint, is
# written into the tree.
# Usage: scripts/windows/qt-debian13.sh OUT RECIPE
set -eu
[ $# = 2 ] || { echo "usage: $0 OUT RECIPE" >&2; exit 2; }
out=$1
recipe=$2
top=$(pwd)
# shellcheck source=../sourced/qt-source.sh
. "$top/scripts/sourced/qt-source.sh"
qt_tools g++-mingw-w64-x86-64-posix

# Qt writes its prefix into its CMake and qmake files and every program:
# built where the program's build sees it (scripts/windows/build.sh), it
# needs no relocating, and a program linked against it is the same from
# this build and from an archive of it.
# shellcheck disable=SC2154 # qt_windows: from qt-version.sh, which qt-source.sh sources
name=$qt_windows
prefix=/opt/$name
rm -rf "$prefix"
qt_source windows
mkdir -p "$prefix"
cp "$top/scripts/windows/mingw-w64.cmake" "$prefix/mingw-toolchain.cmake"
mkdir build
cd build
# Qt's bundled image and compression libraries; without the common
# style's pictures and Qt Gui's Direct3D renderers (patches of the
# project's), which a window drawn by the raster engine never uses.
# shellcheck disable=SC2086 # the list is split on purpose
"$src/configure" -xplatform win32-g++ -qt-host-path /usr -prefix "$prefix" -release -optimize-size \
    -static -static-runtime -nomake examples -nomake tests -no-opengl -no-dbus \
    -qt-zlib -qt-libpng -qt-libjpeg $lite \
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_NO_STYLE_PICTURES=ON \
       -DQT_NO_RHI_D3D=ON -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-toolchain.cmake" >configure.log \
    || { tail -n 80 configure.log >&2; exit 1; }
qt_install "$prefix" "$out" "$recipe"
