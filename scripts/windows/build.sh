#!/bin/sh
# Cross-builds Tervalo for 64-bit Windows in build-win/: tervalo.exe, and
# tervalo-<version>-win64.zip and .msi, each with the program, its licence
# and its notices. Qt for Windows comes from the cache that qt.sh fills
# (built once per machine).
set -eu
cd "$(dirname "$0")/../.."
qt=$(sh scripts/windows/qt.sh)

"$qt/bin/qt-cmake" -S . -B build-win -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/scripts/windows/mingw-w64.cmake" >/dev/null
cmake --build build-win --parallel 2
cd build-win
cpack -G ZIP >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
rm -rf msi-files
cmake --install . --prefix msi-files --strip >/dev/null
sh ../scripts/windows/msi.sh msi-files "$version" "tervalo-$version-win64.msi"
ls -l tervalo-*-win64.zip tervalo-*-win64.msi
