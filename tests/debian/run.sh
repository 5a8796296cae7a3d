#!/bin/sh
# Tervalo as Debian and the distributions built on it take a package. In
# minimal Debian 12 and 13 systems (scripts/debian/system.sh), the source
# package builds after apt-get build-dep alone, lintian finds nothing to
# warn of, and the autopkgtest passes (tests/debian/build.sh); on Debian 12
# a second build elsewhere, by someone else, gives the same bytes; and
# piuparts installs, removes and purges each package in a clean system of
# its release; each package's bill of materials names what it depends on,
# every library the program loads among it. Leaves the packages in
# OUT/12/one and OUT/13/one, each .deb's bill of materials beside it.
# Settings and root as in scripts/sourced/debian-settings.sh; piuparts starts from
# the same cached systems.
# Usage: tests/debian/run.sh OUT [12] [13]   (both by default)
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/sourced/debian-settings.sh"
mkdir -p "$1"
out=$(cd "$1" && pwd)
trap 'give_back "$out"' EXIT
shift
releases=${*:-12 13}
. "$here/tests/shared/harness.sh"
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -SVersion)

# lintian_clean 12|13: no error and no warning in lintian's report on the
# release's build. On Debian 13 one is let through, for its one known
# cause: AppStream 1.0's validator wants a web address, and the project
# has none.
lintian_clean() {
    sed 's/^/  /' "$out/$1/lintian.txt"
    for tag in $(sed -n 's/^[EW]: tervalo[^:]*: \([^ ]*\).*/\1/p' "$out/$1/lintian.txt"); do
        [ "$tag" = appstream-metadata-validation-failed ] && only_homepage_missing "$1" && continue
        return 1
    done
}
only_homepage_missing() {
    sed 's/^/  appstream: /' "$out/$1/appstream.txt"
    [ -z "$(grep '^[EW]:' "$out/$1/appstream.txt" | grep -v '^W: org.tervalo.Tervalo:~: url-homepage-missing$')" ]
}

# piuparts_clean 12|13 PACKAGE.deb: installs, removes and purges it in a
# clean system, then finds nothing left behind or broken.
piuparts_clean() {
    # On Debian 13 apt's template extraction for debconf leaves its
    # scratch folder behind after any install, which Debian 12's piuparts
    # does not know of yet.
    case $1 in 12) suite=bookworm ignore= ;; 13) suite=trixie ignore=/var/cache/debconf/tmp.ci/ ;; esac
    # Its clean system: the minimal one the package was built in, archived
    # beside it once (piuparts would otherwise bootstrap one of its own).
    system="$debian_cache/debian$1"
    base="$system/piuparts-base.tar.gz"
    started=$(date +%s)
    # shellcheck disable=SC3013 # dash's test, and every sh of Debian's, has -nt
    if ! [ "$base" -nt "$system/root/etc/debian_version" ]; then
        tar -C "$system/root" --exclude='./var/cache/apt/archives/*.deb' -czf "$base.part" . && mv "$base.part" "$base" \
            || return 1
    fi
    piuparts --distribution="$suite" --mirror="$mirror" --basetgz="$base" --no-upgrade-test \
        ${ignore:+--ignore="$ignore"} "$2" >"$out/piuparts-$1.log" 2>&1
    status=$?
    echo "  piuparts on Debian $1: $(($(date +%s) - started)) s, $(tail -n 1 "$out/piuparts-$1.log")"
    [ $status = 0 ] || tail -n 40 "$out/piuparts-$1.log" | sed 's/^/  /'
    return $status
}

for release in $releases; do
    twice=
    [ $release = 12 ] && twice=--twice
    started=$(date +%s)
    sh "$here/scripts/debian/system.sh" $release "$out/$release" tests/debian/build.sh $twice \
        >"$out/build-$release.log" 2>&1
    status=$?
    echo "Debian $release: $(($(date +%s) - started)) s in the system"
    grep -E '^(Debian|built|Lintian v|installed-program)' "$out/build-$release.log" | sed 's/^/  /'
    check "the source package builds in a minimal Debian $release after apt-get build-dep, and its autopkgtest passes" \
        test $status = 0
    [ $status = 0 ] || { tail -n 40 "$out/build-$release.log" | sed 's/^/  /'; continue; }
    deb="$out/$release/one/tervalo_${version}_amd64.deb"
    if [ $release = 12 ]; then
        check "lintian on Debian 12: no error, no warning" lintian_clean 12
        for package in "tervalo_${version}_amd64.deb" "tervalo-dbgsym_${version}_amd64.deb"; do
            check "$package is the same from both builds" same_bytes "$out/12/one/$package" "$out/12/two/$package"
        done
    else
        check "lintian on Debian 13: no error, no warning but the missing homepage" lintian_clean 13
    fi
    check "piuparts installs, removes and purges it in a clean Debian $release" piuparts_clean $release "$deb"
    check "its bill of materials, against the libraries the program loads" \
        sh "$here/tests/sbom/check.sh" "$deb.cdx.json" "$deb" --needed "$out/$release/one/needed.txt"
done
finish
