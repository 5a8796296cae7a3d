#!/bin/sh
# Cross-builds Tervalo for 64-bit Windows in build-win/: tervalo.exe, the
# portable zip and the installer (tervalo-<version>-win64.zip and .exe).
# Qt for Windows comes from the cache that qt.sh fills (built once per machine).
set -eu
cd "$(dirname "$0")/../.."
qt=$(sh scripts/windows/qt.sh)

"$qt/bin/qt-cmake" -S . -B build-win -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/scripts/windows/mingw-w64.cmake" >/dev/null
cmake --build build-win --parallel 2
cd build-win
cpack -G ZIP >/dev/null
cpack -G NSIS >/dev/null
ls -l tervalo-*-win64.zip tervalo-*-win64.exe
