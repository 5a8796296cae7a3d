#!/bin/sh
# Makes the Windows Installer package (dist/windows/tervalo.wxs) with wixl,
# from a folder that holds tervalo.exe, LICENSE.txt and NOTICES.txt.
# Usage: msi.sh FOLDER VERSION OUTPUT.msi
set -eu
wxs=$(cd "$(dirname "$0")/../../dist/windows" && pwd)/tervalo.wxs
output=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
# wixl takes the files' paths relative to where it runs.
cd "$1"
wixl --arch x64 -D Version="$2" -D SourceDir=. -o "$output" "$wxs"
