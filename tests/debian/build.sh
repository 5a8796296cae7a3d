#!/bin/sh
# Inside a minimal Debian, what a Debian builder does with the source
# package: apt-get build-dep installs what debian/control declares and
# nothing more, dpkg-buildpackage builds the source and binary packages,
# lintian checks them, and the package's autopkgtest runs against the
# package installed, with JOBS jobs (two by default). With --twice, a
# second copy at another path is built by another user, in another time
# zone, locale, umask and host name, with one job (another count than the
# first's, so that the comparison outside shows the count changes
# nothing). Leaves the packages in /out/one (and /out/two), lintian's
# report in /out/lintian.txt, AppStream's in /out/appstream.txt, the
# package's bill of materials beside it and, for its test, the libraries
# the program loads in /out/one/needed.txt.
# Usage (from the source tree's top): tests/debian/build.sh [--twice]
set -eu
export DEBIAN_FRONTEND=noninteractive
echo "Debian $(cat /etc/debian_version)"
apt-get update -qq
apt-get build-dep -y -qq ./ >/dev/null
version=$(dpkg-parsechangelog -SVersion)
rm -rf /out/one /out/two

# copy WHERE: a copy of the source, as a fresh clone would have it.
copy() {
    mkdir -p "$1"
    tar -cf - . | tar -C "$1" -xf - --no-same-owner
}

copy "/build/tervalo-$version"
started=$(date +%s)
(cd "/build/tervalo-$version" && umask 022 && TZ=UTC DEB_BUILD_OPTIONS=parallel="${JOBS:-2}" \
    dpkg-buildpackage -us -uc >/build/one.log 2>&1) || { tail -n 40 /build/one.log; exit 1; }
echo "built in $(($(date +%s) - started)) s: $(cd /build && ls ./*.deb ./*.dsc | tr '\n' ' ')"
mkdir /out/one
mv /build/*.deb /build/*.dsc /build/*.tar.* /build/*.changes /build/*.buildinfo /out/one/

if [ "${1:-}" = --twice ]; then
    apt-get install -y -qq locales >/dev/null
    echo 'es_ES.UTF-8 UTF-8' >/etc/locale.gen
    locale-gen >/dev/null
    useradd --create-home otheruser
    other=/var/tmp/otheruser/a/longer/path/tervalo
    copy "$other"
    chown -R otheruser: /var/tmp/otheruser
    started=$(date +%s)
    unshare --uts sh -c 'hostname other-host && cd "$1" && umask 002 && \
        exec setpriv --reuid=otheruser --regid=otheruser --init-groups \
        env HOME=/home/otheruser USER=otheruser LOGNAME=otheruser LC_ALL=es_ES.UTF-8 TZ="<+14>-14" \
        DEB_BUILD_OPTIONS=parallel=1 \
        dpkg-buildpackage -us -uc -b' - "$other" >/build/two.log 2>&1 || { tail -n 40 /build/two.log; exit 1; }
    echo "built again in $(($(date +%s) - started)) s, at $other as otheruser"
    mkdir /out/two
    mv "$(dirname "$other")"/*.deb /out/two/
    chown root: /out/two/*
fi

apt-get install -y -qq lintian >/dev/null
lintian --version
lintian --info --display-info "/out/one/tervalo_${version}_amd64.changes" 2>&1 \
    | grep -v 'root privileges' >/out/lintian.txt || true
# What AppStream's validator, which lintian runs, says of the package's
# files: lintian's own warning does not name the problem.
dpkg-deb -x "/out/one/tervalo_${version}_amd64.deb" /build/unpacked
appstreamcli validate-tree --no-net /build/unpacked >/out/appstream.txt 2>&1 || true

# The package's own tests, as autopkgtest runs them: the test's dependencies
# installed with the package, the test run from the source tree.
apt-get install -y -qq autopkgtest >/dev/null
autopkgtest "/out/one/tervalo_${version}_amd64.deb" . -- null

# The package's bill of materials beside it, now that it and what it
# depends on are installed; and for its test, the package each library the
# program loads comes from.
sh scripts/debian/sbom.sh "/out/one/tervalo_${version}_amd64.deb"
for library in $(readelf -d /build/unpacked/usr/bin/tervalo | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    file=$(ldconfig -p | awk -v l="$library" '$1 == l && /x86-64/ { print $NF; exit }')
    package=$(dpkg -S "$file" 2>/dev/null || dpkg -S "/usr$file" 2>/dev/null || dpkg -S "${file#/usr}")
    echo "$library ${package%%:*}"
done >/out/one/needed.txt
