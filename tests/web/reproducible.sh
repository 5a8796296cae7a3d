#!/bin/sh
# Two builds of the same source give the same site: a second copy, at
# another path, its files dated two days earlier (another checkout), built
# again in another time zone and umask, lays out the same files, byte for
# byte, the same zip, the same tervalo.html and the same SCORM package. diffoscope shows how they differ when they do.
# Usage: tests/web/reproducible.sh FIRST-BUILD-FOLDER
set -u
first=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/tests/shared/harness.sh"

second_copy "$here"
find "$other" -exec touch -h -d "2 days ago" {} +
started=$(date +%s)
(cd "$other" && umask 002 && TZ="<+14>-14" sh scripts/web/build.sh) \
    >"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; echo "FAILED: the second build"; exit 1; }
echo "built again in $(($(date +%s) - started)) s at $other"

zip=tervalo-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$first/program/CMakeCache.txt")-web.zip
check "the site's files are the same from both builds" diff -r -q "$first/site" "$other/build-web/site"
check "the zip is the same from both builds" same_bytes "$first/$zip" "$other/build-web/$zip"
check "tervalo.html is the same from both builds" same_bytes "$first/tervalo.html" "$other/build-web/tervalo.html"
scorm=${zip%-web.zip}-scorm12.zip
check "the SCORM package is the same from both builds" same_bytes "$first/$scorm" "$other/build-web/$scorm"
finish
