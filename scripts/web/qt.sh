#!/bin/sh
# Makes sure Qt 6.4.2 for WebAssembly is in the cache and prints its folder.
# Debian has no such package, so it is built once per machine from Debian's
# own qt6-base source with Debian's emscripten, the same Qt as the Linux
# build: static, release, Asyncify on (a notice's exec() waits in a browser
# too), widgets only.
#
#   TERVALO_QT_WASM          the cache: where that Qt lives
#                            (default ~/.cache/tervalo/qt6.4.2-wasm)
#   TERVALO_QT_WASM_ARCHIVE  optional: a .tar.xz of a Qt built by this same
#                            recipe; unpacked instead of building
#
# Building takes about 23 minutes on 2 cores; everything else here, seconds.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache=${TERVALO_QT_WASM:-"${HOME:-/var/cache}/.cache/tervalo/qt6.4.2-wasm"}

. "$here/../qtcache.sh"
use_cached_qt "$cache" "${TERVALO_QT_WASM_ARCHIVE:-}"
install_for_qt emscripten cmake ninja-build perl dpkg-dev \
    xz-utils qt6-base-dev qt6-base-dev-tools

work=$(mktemp -d "${TMPDIR:-/tmp}/tervalo-qt-wasm.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
unpack_qt_source
. "$here/emsdk.sh"

building="$cache.building"
rm -rf "$building"
# Qt 6.4 documents emscripten 3.1.14; Debian 12's 3.1.6 only warns. OpenGL
# stays: Qt's window in a page draws with WebGL. Qt's bundled image,
# compression, font and regex libraries; none of the modules the program
# does not use.
mkdir build
cd build
../qtbase-everywhere-src-6.4.2/configure -platform wasm-emscripten -qt-host-path /usr \
    -prefix "$building" -release -static -device-option QT_EMSCRIPTEN_ASYNCIFY=1 \
    -nomake examples -nomake tests -no-dbus \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-vulkan \
    -no-feature-testlib -no-feature-xml -no-feature-concurrent \
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
       -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake >/dev/null
cmake --build . --parallel "$(nproc)"
cmake --install . >/dev/null
mv "$building" "$cache"
echo "$cache"
