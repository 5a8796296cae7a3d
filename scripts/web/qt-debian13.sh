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
# The source lists: a minimal system has Debian's binary ones only.
sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/debian-src.list
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends emscripten cmake ninja-build perl \
    qt6-base-dev qt6-base-dev-tools dpkg-dev patch >/dev/null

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
patches=$(ls "$top"/scripts/qt-patches/*.patch "$top"/scripts/web/qt-patches/*.patch)
for patch in $patches; do
    patch -s -d "$src" -p1 <"$patch"
done
echo "qt6-base $(dpkg-parsechangelog -l "$src/debian/changelog" -SVersion)," \
     "$(grep -vc '^[[:space:]]*\(#\|$\)' "$src/debian/patches/series") of Debian's patches applied," \
     "and $(echo "$patches" | wc -l) of the project's" >&2
lite=$(sed 's/#.*//' "$top/scripts/qt-lite.txt" "$top/scripts/web/qt-lite.txt" | tr -s ' \n' '\n' \
    | sed '/^$/d; s/^/-no-feature-/' | tr '\n' ' ')
. "$top/scripts/web/emsdk.sh"

building="$work/qt6.8.2-wasm"
mkdir build
cd build
# Qt 6.8 documents emscripten 3.1.56; Debian 13's 3.1.69 only warns. OpenGL
# stays (a widgets window draws on 2D canvases without it, but the wasm
# plug-in is built and tried with it). Qt's bundled image, compression,
# font and regex libraries; without the common style's pictures (a patch
# of the project's), which the window never shows.
# shellcheck disable=SC2086 # the list is split on purpose
"$src/configure" -platform wasm-emscripten -qt-host-path /usr \
    -prefix "$building" -release -optimize-size -static \
    -nomake examples -nomake tests -no-dbus \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
    -no-feature-testlib $lite \
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_NO_STYLE_PICTURES=ON \
       -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake >configure.log \
    || { tail -n 80 configure.log >&2; exit 1; }
cmake --build . --parallel "${JOBS:-$(nproc)}"
cmake --install . >/dev/null
# Debian's enable_skip_plugins.patch makes Qt's CMake link no plug-in into a
# program by default, right for Debian's shared Qt; a static Qt's program
# would then have no platform plug-in and stop at start. Upstream's default
# again, in this tree only.
grep -rl 'set(QT_SKIP_AUTO_PLUGIN_INCLUSION ON)' "$building/lib/cmake" \
    | xargs sed -i 's/set(QT_SKIP_AUTO_PLUGIN_INCLUSION ON)/set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)/'
echo "$recipe" >"$building/tervalo-recipe"
rm -rf "$prefix.building"
mv "$building" "$prefix.building"
mv "$prefix.building" "$prefix"
