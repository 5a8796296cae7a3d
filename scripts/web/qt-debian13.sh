#!/bin/sh
# Builds Qt 6.8.2 (qtbase) for WebAssembly into PREFIX, in a minimal Debian
# 13 as root (scripts/web/qt.sh runs it there): from Debian's qt6-base
# source, unpacked by dpkg-source with Debian's patches applied, with
# Debian's emscripten 3.1.69 and Debian's Qt host tools of the same version;
# the project's patches (scripts/qt-patches/, and the page's own in
# scripts/web/qt-patches/). Optimized for size, without the parts the
# program never uses (scripts/qt-lite.txt and scripts/web/qt-lite.txt). No
# Asyncify: since Qt 6.5 a program chooses it when it links. RECIPE, the
# recipe's fingerprint, is written into the tree.
# Usage: scripts/web/qt-debian13.sh PREFIX RECIPE
set -eu
[ $# = 2 ] || { echo "usage: $0 PREFIX RECIPE" >&2; exit 2; }
prefix=$1
recipe=$2
top=$(pwd)
# shellcheck source=../sourced/qt-source.sh
. "$top/scripts/sourced/qt-source.sh"
qt_tools emscripten

# Qt writes its source files' paths (in its assertions) and its prefix into
# every program: at the paths of the shared archive's recipe, a program
# linked against this Qt is the one linked against the archive's, but for
# the time in Qt's compressed MIME database (four bytes).
qt_source web
. "$top/scripts/web/emsdk.sh"

# shellcheck disable=SC2154 # qt_web: from qt-version.sh, which qt-source.sh sources
building=/src/qt/$qt_web
mkdir build
cd build
# Qt 6.8 documents emscripten 3.1.56; Debian 13's 3.1.69 only warns. OpenGL
# stays (a widgets window draws on 2D canvases without it, but the wasm
# plug-in is built and tried with it). Qt's bundled image, compression
# and font libraries; without the common style's pictures (a patch
# of the project's), which the window never shows.
# shellcheck disable=SC2086 # the list is split on purpose
"$src/configure" -platform wasm-emscripten -qt-host-path /usr \
    -prefix "$building" -release -optimize-size -static \
    -nomake examples -nomake tests -no-dbus \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype \
    -no-feature-testlib $lite \
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_NO_STYLE_PICTURES=ON \
       -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake >configure.log \
    || { tail -n 80 configure.log >&2; exit 1; }
qt_install "$building" "$prefix" "$recipe"
