#!/bin/sh
# The Debian package as Debian's own checker, lintian, sees it: no error
# and no warning. Its notes (I:) are shown, not failed on.
# Usage: test_lintian.sh BUILD-FOLDER
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../harness.sh"

(cd "$build" && cpack -G DEB -B "$work" >/dev/null) || { echo "FAILED: cpack"; exit 1; }
deb=$(ls "$work"/tervalo_*_amd64.deb)
lintian --version
lintian_clean() {
    lintian --info --display-info --fail-on error,warning "$deb" >"$work/report" 2>&1
    status=$?
    grep -v 'root privileges' "$work/report" | sed 's/^/  /'
    return "$status"
}
check "lintian finds no error and no warning in $(basename "$deb")" lintian_clean
finish
