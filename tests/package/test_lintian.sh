#!/bin/sh
# The Debian package as Debian's own checker, lintian, sees it: no error
# and no warning. Its notes (I:) are shown, not failed on. One warning is
# let through, and only for its one known cause: Debian 13's lintian runs
# AppStream 1.0's validator, which wants a web address that the project
# does not have.
# Usage: test_lintian.sh BUILD-FOLDER
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../harness.sh"

(cd "$build" && cpack -G DEB -B "$work" >/dev/null) || { echo "FAILED: cpack"; exit 1; }
deb=$(ls "$work"/tervalo_*_amd64.deb)
lintian --version
lintian --info --display-info "$deb" 2>&1 | grep -v 'root privileges' >"$work/report"
sed 's/^/  /' "$work/report"

only_homepage_missing() { # the validator's own words, on the package's files
    dpkg-deb -x "$deb" "$work/root"
    appstreamcli validate-tree --no-net "$work/root" >"$work/appstream" 2>&1
    sed 's/^/  appstream: /' "$work/appstream"
    [ -z "$(grep '^[EW]:' "$work/appstream" | grep -v '^W: org.tervalo.Tervalo:~: url-homepage-missing$')" ]
}
clean() {
    for tag in $(sed -n 's/^[EW]: tervalo[^:]*: \([^ ]*\).*/\1/p' "$work/report"); do
        [ "$tag" = appstream-metadata-validation-failed ] && only_homepage_missing && continue
        return 1
    done
}
check "lintian finds no error and no warning in $(basename "$deb") (a missing homepage aside)" clean
finish
