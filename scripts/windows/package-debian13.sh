#!/bin/sh
# Packs BUILD/files (tervalo.exe, its licence and notices, as cmake
# --install laid them out) as BUILD's tervalo-<version>-win64.zip, .msi
# (for every user of the PC) and -user.msi (for the one who installs it),
# in the minimal Debian 13 with its wixl: at the end of the build, and again
# after tervalo.exe is signed (scripts/windows/sign.sh).
# Usage: scripts/windows/package-debian13.sh BUILD [--installed]
#   --installed   what the build needs is installed already
set -eu
[ -d "${1:-}/files" ] || { echo "usage: $0 BUILD [--installed]" >&2; exit 2; }
if [ "${2:-}" != --installed ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wixl msitools faketime python3 zip \
        >/dev/null
fi
top=$PWD
. scripts/sourced/source-date.sh
. scripts/sourced/sbom.sh
cd "$1"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
# The program's bill of materials beside it, in the zip (the MSIs' are
# beside them: scripts/windows/build.sh); the notices must agree with it.
(cd "$top" && sbom windows "$1" "$1/files/tervalo.exe" "$1/files/tervalo.exe.cdx.json" --notices "$1/files/NOTICES.txt")
chmod 0644 files/tervalo.exe.cdx.json # whatever the umask, as the installed files are
find files -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
# No folder inside (Windows unzips into one named after the zip).
. "$top/scripts/sourced/fixed-zip.sh"
fixed_zip "$PWD/tervalo-$version-win64.zip" files -9
sh "$top/scripts/windows/msi.sh" files "$version" "tervalo-$version-win64.msi"
sh "$top/scripts/windows/msi.sh" files "$version" "tervalo-$version-win64-user.msi" tervalo-user.wxs
