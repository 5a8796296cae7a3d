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

if [ -x "$cache/bin/qt-cmake" ]; then
    echo "$cache"
    exit 0
fi
mkdir -p "$(dirname "$cache")"

if [ -n "${TERVALO_QT_WIN_ARCHIVE:-}" ] && [ -f "$TERVALO_QT_WIN_ARCHIVE" ]; then
    unpack=$(mktemp -d "$(dirname "$cache")/unpack.XXXXXX")
    tar -C "$unpack" -xJf "$TERVALO_QT_WIN_ARCHIVE"
    # The archive holds one top folder; it becomes the cache.
    mv "$unpack"/* "$cache"
    rmdir "$unpack"
    echo "unpacked $TERVALO_QT_WIN_ARCHIVE" >&2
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
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cmake ninja-build perl dpkg-dev \
    xz-utils g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/tervalo-qt-win.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source -qq --download-only qt6-base
tar xf qt6-base_6.4.2+dfsg.orig.tar.xz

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
