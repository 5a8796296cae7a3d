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
# The source lists: a minimal system has Debian's binary ones only.
sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/debian-src.list
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake ninja-build perl \
    g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools dpkg-dev patch >/dev/null

# Qt writes its prefix into its CMake and qmake files and every program:
# built where the program's build sees it (scripts/windows/build.sh), it
# needs no relocating, and a program linked against it is the same from
# this build and from an archive of it.
name=qt6.8.2-win64-mingw-static
prefix=/opt/$name
work=/src/qt
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
apt-get source -qq qt6-base
src=$(ls -d "$work"/qt6-base-6.8.2+dfsg)
patches=$(ls "$top"/scripts/qt-patches/*.patch "$top"/scripts/windows/qt-patches/*.patch)
for patch in $patches; do
    patch -s -d "$src" -p1 <"$patch"
done
echo "qt6-base $(dpkg-parsechangelog -l "$src/debian/changelog" -SVersion)," \
     "$(grep -vc '^[[:space:]]*\(#\|$\)' "$src/debian/patches/series") of Debian's patches applied," \
     "and $(echo "$patches" | wc -l) of the project's" >&2
lite=$(sed 's/#.*//' "$top/scripts/qt-lite.txt" "$top/scripts/windows/qt-lite.txt" | tr -s ' \n' '\n' \
    | sed '/^$/d; s/^/-no-feature-/' | tr '\n' ' ')

mkdir -p "$prefix"
cp "$top/scripts/windows/mingw-w64.cmake" "$prefix/mingw-toolchain.cmake"
mkdir build
cd build
# Qt's bundled image, compression and text-shaping libraries; without the
# common style's pictures (a patch of the project's), which the window
# never shows.
# shellcheck disable=SC2086 # the list is split on purpose
"$src/configure" -xplatform win32-g++ -qt-host-path /usr -prefix "$prefix" -release -optimize-size \
    -static -static-runtime -nomake examples -nomake tests -no-opengl -no-dbus \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-harfbuzz $lite \
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_NO_STYLE_PICTURES=ON \
       -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-toolchain.cmake" >configure.log \
    || { tail -n 80 configure.log >&2; exit 1; }
cmake --build . --parallel "${JOBS:-$(nproc)}"
cmake --install . >/dev/null
# Debian's enable_skip_plugins.patch makes Qt's CMake link no plug-in into a
# program by default, right for Debian's shared Qt; a static Qt's program
# would then have no platform plug-in and stop at start. Upstream's default
# again, in this tree only.
grep -rl 'set(QT_SKIP_AUTO_PLUGIN_INCLUSION ON)' "$prefix/lib/cmake" \
    | xargs sed -i 's/set(QT_SKIP_AUTO_PLUGIN_INCLUSION ON)/set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)/'
echo "$recipe" >"$prefix/tervalo-recipe"
rm -rf "$out.building"
mv "$prefix" "$out.building"
mv "$out.building" "$out"
