#!/bin/sh
# The tests' Debian 13 ("trixie", Qt 6.8) leg: in a minimal Debian 13 made
# with debootstrap, the README's commands install what they need and build
# the program (first with the packages for running it alone), and the Linux
# tests pass; then the package built on this machine installs there and
# starts.
#
#   TERVALO_DEBIAN13         the cache: the minimal system, made once per
#                            machine, and the packages downloaded into it
#                            (default ~/.cache/tervalo/debian13)
#   TERVALO_DEBIAN_MIRROR    where Debian's packages come from
#                            (default http://deb.debian.org/debian)
#
# Each run works in a throw-away layer over the cached system, so every run
# starts from the minimal system again. Needs root (mounts and chroot).
# Usage: scripts/debian13.sh PACKAGE.deb
set -eu
if [ "$(id -u)" != 0 ]; then
    exec sudo env TERVALO_DEBIAN13="${TERVALO_DEBIAN13:-}" TERVALO_DEBIAN_MIRROR="${TERVALO_DEBIAN_MIRROR:-}" \
        HOME="$HOME" sh "$0" "$@"
fi
[ -f "${1:-}" ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${TERVALO_DEBIAN13:-"${HOME:-/var/cache}/.cache/tervalo/debian13"}
mirror=${TERVALO_DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ ! -f "$cache/root/etc/debian_version" ]; then
    echo "making a minimal Debian 13 in $cache (once per machine)"
    rm -rf "$cache/root.building"
    mkdir -p "$cache/archives"
    debootstrap --variant=minbase trixie "$cache/root.building" "$mirror" >"$cache/debootstrap.log" 2>&1 \
        || { tail -n 20 "$cache/debootstrap.log"; exit 1; }
    # A system for tests alone: dpkg need not sync every file it writes.
    echo force-unsafe-io >"$cache/root.building/etc/dpkg/dpkg.cfg.d/unsafe-io"
    mv "$cache/root.building" "$cache/root"
fi

work=$(mktemp -d)
root="$work/root"
mkdir "$work/upper" "$work/scratch" "$root"
cleanup() {
    # Whatever still runs in there holds its mounts.
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -9 "${proc#/proc/}" 2>/dev/null
    done
    umount -R "$root" 2>/dev/null || umount -R -l "$root" 2>/dev/null
    # Never delete through a mount that is still there.
    if grep -q " $work/" /proc/mounts; then
        echo "left mounted, not deleted: $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT INT TERM

mount -t overlay overlay -o "lowerdir=$cache/root,upperdir=$work/upper,workdir=$work/scratch" "$root"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The source as it stands here, without its builds; the package beside it.
mkdir "$root/src"
(cd "$here" && tar --exclude='./build*' --exclude=./.git --exclude=./tests/web/node_modules -cf - .) | tar -C "$root/src" -xf -
cp "$deb" "$root/tmp/"

started=$(date +%s)
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    sh -c 'cd /src && cat /etc/debian_version \
        && sh scripts/install-deps.sh \
        && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF && cmake --build build --parallel 2 \
        && test -x build/tervalo \
        && sh scripts/install-deps.sh --tests && sh scripts/test.sh linux \
        && sh tests/package/test_deb_roundtrip.sh build . build/tests/wmdelete "/tmp/$1"' - "$(basename "$deb")"
echo "Debian 13 leg: $(($(date +%s) - started)) s in the system"
