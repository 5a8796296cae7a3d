#!/bin/sh
# cmake --install puts the program, its menu entry, its AppStream metainfo,
# its manual page, changelog and copyright in place; each passes its checker.
# Usage: test_install_files.sh BUILD-FOLDER
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
. "$(dirname "$0")/../shared/harness.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
desktop="$prefix/share/applications/org.tervalo.Tervalo.desktop"
metainfo="$prefix/share/metainfo/org.tervalo.Tervalo.metainfo.xml"
check "bin/tervalo is installed" test -x "$prefix/bin/tervalo"
check "the desktop entry passes desktop-file-validate" desktop-file-validate "$desktop"
check "the desktop entry starts tervalo from the menu's Education section" \
    grep -qx 'Exec=tervalo' "$desktop"
check "it shows the desktop's own icon for education" grep -qx 'Icon=applications-education' "$desktop"
check "its names and comments are in English and Spanish" \
    sh -c "grep -q '^Name=' '$desktop' && grep -q '^Name\\[es\\]=' '$desktop' && grep -q '^Comment=' '$desktop' && grep -q '^Comment\\[es\\]=' '$desktop' && grep -qx 'Categories=Education;' '$desktop'"

# No error and no warning, but one: AppStream 1.0 (Debian 13) wants a web
# address, and the project has none.
validate() {
    report=$(appstreamcli validate --no-net "$metainfo" 2>&1)
    echo "$report" | sed 's/^/  /'
    ! echo "$report" | grep '^[EW]:' | grep -qv '^W: org.tervalo.Tervalo:~: url-homepage-missing$'
}
check "the metainfo passes appstreamcli validate (a missing homepage aside)" validate
check "the metainfo names the licence, the developer and release $version" \
    sh -c "grep -q '<project_license>GPL-3.0-or-later</project_license>' '$metainfo' \
        && grep -q '<developer id=' '$metainfo' && grep -q '<release version=\"$version\" date=' '$metainfo'"
check "and rates its content: nothing to rate" grep -q '<content_rating type="oars-1.1"/>' "$metainfo"

manual="$prefix/share/man/man1/tervalo.1.gz"
check "the manual page tervalo(1) reads without a warning from man" \
    sh -c "test -f '$manual' && test -z \"\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$manual' 2>&1 >/dev/null)\""
check "the changelog's latest entry is version $version" \
    sh -c "gzip -dc '$prefix/share/doc/tervalo/changelog.gz' | head -n 1 | grep -q '^tervalo ($version) '"
check "the copyright file names the GPL, version 3 or later" \
    grep -qx 'License: GPL-3+' "$prefix/share/doc/tervalo/copyright"

finish
