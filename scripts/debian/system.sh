#!/bin/sh
# Runs a script of this source tree as root in a minimal Debian, 12
# ("bookworm") or 13 ("trixie"), made with debootstrap once per machine
# into a cache. Each run works in a throw-away layer over the cached
# system, so every run starts from the minimal system again. The source
# tree, without its builds, is copied to /src; OUT is made if need be and
# seen there as /out. With --with DIR, DIR (a toolchain kept on this
# machine) is seen there, read-only, as /opt/ and its own name.
#
# Settings and root: scripts/sourced/debian-settings.sh; OUT is the user's
# who asked through sudo.
# Usage: scripts/debian/system.sh [--with DIR] 12|13 OUT SCRIPT [ARG...]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/sourced/debian-settings.sh"
with=
if [ "${1:-}" = --with ]; then
    with=$(cd "$2" && pwd)
    shift 2
fi
case ${1:-} in
12) suite=bookworm ;;
13) suite=trixie ;;
*) echo "usage: $0 [--with DIR] 12|13 OUT SCRIPT [ARG...]" >&2; exit 2 ;;
esac
[ $# -ge 3 ] || { echo "usage: $0 [--with DIR] 12|13 OUT SCRIPT [ARG...]" >&2; exit 2; }
cache=$debian_cache/debian$1
mkdir -p "$2"
out=$(cd "$2" && pwd)
shift 2

if [ ! -f "$cache/root/etc/debian_version" ]; then
    echo "making a minimal Debian ($suite) in $cache (once per machine)"
    rm -rf "$cache/root.building"
    mkdir -p "$cache/archives"
    debootstrap --variant=minbase "$suite" "$cache/root.building" "$mirror" >"$cache/debootstrap.log" 2>&1 \
        || { tail -n 20 "$cache/debootstrap.log"; exit 1; }
    # A system for tests alone: dpkg need not sync every file it writes.
    echo force-unsafe-io >"$cache/root.building/etc/dpkg/dpkg.cfg.d/unsafe-io"
    mv "$cache/root.building" "$cache/root"
fi

work=$(mktemp -d)
root="$work/root"
mkdir "$work/upper" "$work/scratch" "$root"
cleanup() {
    give_back "$out"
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
mkdir "$root/out"
mount --bind "$out" "$root/out"
if [ -n "$with" ]; then
    mkdir -p "$root/opt/${with##*/}"
    mount --bind -o ro "$with" "$root/opt/${with##*/}"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The authorities Node.js trusts here besides its own, for npm in there.
node_ca=
if [ -f "${NODE_EXTRA_CA_CERTS:-}" ]; then
    node_ca=/etc/tervalo-node-ca.pem
    cp "$NODE_EXTRA_CA_CERTS" "$root$node_ca"
fi

sh "$here/scripts/copy-source.sh" "$root/src"

# JOBS, where it is set, reaches the builds in there, and Node.js the
# authorities above.
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin ${JOBS:+JOBS=$JOBS} \
    ${node_ca:+NODE_EXTRA_CA_CERTS=$node_ca} \
    sh -c 'cd /src && sh "$@"' - "$@"
