#!/bin/sh
# Builds Qt 6.8.2 (qtbase) for WebAssembly into PREFIX, in a minimal Debian
# 13 as root (scripts/web/qt.sh runs it there): from Debian's qt6-base
# source, unpacked by dpkg-source with Debian's patches applied, with
# Debian's emscripten 3.1.69 and Debian's Qt host tools of the same version.
# No Asyncify: since Qt 6.5 a program chooses it when it links, and this
# one needs none.
# Usage: scripts/web/qt-debian13.sh PREFIX
set -eu
[ $# = 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
prefix=$1
top=$(pwd)
# The source lists: a minimal system has Debian's binary ones only.
sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/debian-src.list
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends emscripten cmake ninja-build perl \
    qt6-base-dev qt6-base-dev-tools dpkg-dev >/dev/null

# Qt writes its source files' paths (in its assertions) and its prefix into
# every program: at the paths of the shared archive's recipe, a program
# linked against this Qt is the one linked against the archive's, but for
# the time in Qt's compressed MIME database (four bytes).
work=/src/qt
rm -rf "$work"
mkdir -p "$work"
cd "$work"
apt-get source -qq qt6-base
src=$(ls -d "$work"/qt6-base-6.8.2+dfsg)
echo "qt6-base $(dpkg-parsechangelog -l "$src/debian/changelog" -SVersion)," \
     "$(grep -vc '^[[:space:]]*\(#\|$\)' "$src/debian/patches/series") of Debian's patches applied" >&2
. "$top/scripts/web/emsdk.sh"

building="$work/qt6.8.2-wasm"
mkdir build
cd build
# Qt 6.8 documents emscripten 3.1.56; Debian 13's 3.1.69 only warns. OpenGL
# stays, as in the shared archive (a widgets window draws without it). Qt's
# bundled image, compression, font and regex libraries; none of the modules
# the program does not use.
"$src/configure" -platform wasm-emscripten -qt-host-path /usr \
    -prefix "$building" -release -static \
    -nomake examples -nomake tests -no-dbus \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-vulkan \
    -no-feature-testlib -no-feature-xml -no-feature-concurrent \
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
       -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake >/dev/null
cmake --build . --parallel "$(nproc)"
cmake --install . >/dev/null
# Debian's enable_skip_plugins.patch makes Qt's CMake link no plug-in into a
# program by default, right for Debian's shared Qt; a static Qt's program
# would then have no platform plug-in and stop at start. Upstream's default
# again, in this tree only.
grep -rl 'set(QT_SKIP_AUTO_PLUGIN_INCLUSION ON)' "$building/lib/cmake" \
    | xargs sed -i 's/set(QT_SKIP_AUTO_PLUGIN_INCLUSION ON)/set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)/'
rm -rf "$prefix.building"
mv "$building" "$prefix.building"
mv "$prefix.building" "$prefix"
