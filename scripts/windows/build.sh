#!/bin/sh
# Cross-builds Tervalo for 64-bit Windows in build-win/: tervalo.exe, and
# tervalo-<version>-win64.zip and .msi, each with the program, its licence
# and its notices (laid out by cmake --install in build-win/files/). Qt for
# Windows comes from the cache that qt.sh fills (built once per machine).
#   TERVALO_WIN_TESTS=OFF    the program alone, without the test suites
set -eu
cd "$(dirname "$0")/../.."
qt=$(sh scripts/windows/qt.sh)
# The same bytes from every build of the same source: every time stamp
# (the linker's, the resources', the zip's and the MSI's) is the latest
# changelog entry's, as in Debian's own builds.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l debian/changelog -STimestamp)}
export SOURCE_DATE_EPOCH

"$qt/bin/qt-cmake" -S . -B build-win -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="${TERVALO_WIN_TESTS:-ON}" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/scripts/windows/mingw-w64.cmake" >/dev/null
cmake --build build-win --parallel 2
cd build-win
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
rm -rf files
cmake --install . --prefix files --strip >/dev/null
find files -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
# No folder inside (Windows unzips into one named after the zip), the
# files in a fixed order, and no owner or extra times.
rm -f "tervalo-$version-win64.zip"
(cd files && TZ=UTC zip -q -X -9 "../tervalo-$version-win64.zip" $(ls | LC_ALL=C sort))
sh ../scripts/windows/msi.sh files "$version" "tervalo-$version-win64.msi"
ls -l files/tervalo.exe "tervalo-$version-win64.zip" "tervalo-$version-win64.msi"
