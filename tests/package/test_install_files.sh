#!/bin/sh
# cmake --install puts the program, its desktop entry and its AppStream
# metainfo in place, and both files pass their validators.
# Usage: test_install_files.sh BUILD-FOLDER
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
. "$(dirname "$0")/../harness.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop="$prefix/share/applications/org.tervalo.Tervalo.desktop"
metainfo="$prefix/share/metainfo/org.tervalo.Tervalo.metainfo.xml"
check "bin/tervalo is installed" test -x "$prefix/bin/tervalo"
check "the desktop entry passes desktop-file-validate" desktop-file-validate "$desktop"
check "the metainfo passes appstreamcli validate" appstreamcli validate --no-net "$metainfo"
check "the desktop entry starts tervalo from the menu's Education section" \
    grep -qx 'Exec=tervalo' "$desktop"
check "it has no icon of its own" sh -c "! grep -q '^Icon' '$desktop'"
check "its names and comments are in English and Spanish" \
    sh -c "grep -q '^Name=' '$desktop' && grep -q '^Name\\[es\\]=' '$desktop' && grep -q '^Comment=' '$desktop' && grep -q '^Comment\\[es\\]=' '$desktop' && grep -qx 'Categories=Education;' '$desktop'"

finish
