#!/bin/sh
# Makes a Windows Installer package with wixl, from a folder that holds
# tervalo.exe, LICENSE.txt and NOTICES.txt: for every user of the PC
# (dist/windows/tervalo.wxs), or the one named (tervalo-user.wxs there).
# The same files and version give the same bytes: the product code comes
# from the version, the package code from the files, and the package's
# times are SOURCE_DATE_EPOCH (wixl would take random codes and the clock).
# Usage: msi.sh FOLDER VERSION OUTPUT.msi [PACKAGE.wxs]
set -eu
wxs=$(cd "$(dirname "$0")/../../dist/windows" && pwd)/${4:-tervalo.wxs}
output=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
version=$2
# wixl takes the files' paths relative to where it runs.
cd "$1"
# shellcheck disable=SC2046 # two codes, split on purpose
set -- $(python3 - "$version" "$wxs" tervalo.exe LICENSE.txt NOTICES.txt <<'CODES'
import hashlib, re, sys, uuid
version, sources = sys.argv[1], sys.argv[2:]  # the package's definition, then its files
upgrade = uuid.UUID(re.search(r'UpgradeCode="([^"]+)"', open(sources[0]).read()).group(1))
content = hashlib.sha256(version.encode())
for name in sources:
    content.update(open(name, "rb").read())
print(str(uuid.uuid5(upgrade, "product " + version)).upper(),
      str(uuid.uuid5(upgrade, "package " + content.hexdigest())).upper())
CODES
)
# The clock stopped at that time (-f), not started there: a running one
# stamped the two builds of a busy machine a second apart.
at=$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" '+%Y-%m-%d %H:%M:%S')
TZ=UTC faketime -f "$at" wixl --arch x64 -D Version="$version" -D ProductCode="$1" -D SourceDir=. -o "$output" "$wxs"
# The summary as wixl wrote it, but for the package code.
summary() { msiinfo suminfo "$output" | sed -n "s/^$1: //p"; }
TZ=UTC faketime -f "$at" msibuild "$output" -s "$(summary Subject)" "$(summary Author)" "$(summary Template)" "{$2}"
