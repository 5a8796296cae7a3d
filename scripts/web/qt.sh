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

if [ -x "$cache/bin/qt-cmake" ]; then
    echo "$cache"
    exit 0
fi
mkdir -p "$(dirname "$cache")"

if [ -n "${TERVALO_QT_WASM_ARCHIVE:-}" ] && [ -f "$TERVALO_QT_WASM_ARCHIVE" ]; then
    unpack=$(mktemp -d "$(dirname "$cache")/unpack.XXXXXX")
    tar -C "$unpack" -xJf "$TERVALO_QT_WASM_ARCHIVE"
    # The archive holds one top folder; it becomes the cache.
    mv "$unpack"/* "$cache"
    rmdir "$unpack"
    echo "unpacked $TERVALO_QT_WASM_ARCHIVE" >&2
    echo "$cache"
    exit 0
fi

if [ "$(id -u)" = 0 ]; then as_root=; else as_root=sudo; fi
# The source package needs Debian's source lists.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        | $as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
fi
$as_root apt-get update -qq
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq emscripten cmake ninja-build perl dpkg-dev \
    xz-utils qt6-base-dev qt6-base-dev-tools >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/tervalo-qt-wasm.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source -qq --download-only qt6-base
tar xf qt6-base_6.4.2+dfsg.orig.tar.xz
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
