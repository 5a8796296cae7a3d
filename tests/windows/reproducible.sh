#!/bin/sh
# Two builds of the same source give the same bytes: a second copy, at
# another path, built again in another time zone, locale and umask (the
# program alone, without the test suites), makes the same tervalo.exe, zip
# and MSIs, and the same bills of materials, as the first build.
# diffoscope shows how they differ when they do.
# Usage: tests/windows/reproducible.sh FIRST-BUILD-FOLDER
set -u
first=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/tests/shared/harness.sh"

second_copy "$here"
started=$(date +%s)
(cd "$other" && umask 002 && TZ="<+14>-14" LC_ALL=C.UTF-8 TERVALO_WIN_TESTS=OFF sh scripts/windows/build.sh) \
    >"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; echo "FAILED: the second build"; exit 1; }
echo "built again in $(($(date +%s) - started)) s at $other"

same() {
    same_bytes "$first/$1" "$other/build-win/$1"
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$first/CMakeCache.txt")
check "tervalo.exe is the same from both builds" same files/tervalo.exe
check "the zip is the same from both builds" same "tervalo-$version-win64.zip"
check "the MSI is the same from both builds" same "tervalo-$version-win64.msi"
check "the per-user MSI is the same from both builds" same "tervalo-$version-win64-user.msi"
for bom in files/tervalo.exe "tervalo-$version-win64.zip" "tervalo-$version-win64.msi" "tervalo-$version-win64-user.msi"; do
    check "$(basename "$bom").cdx.json is the same from both builds" same "$bom.cdx.json"
done
finish
