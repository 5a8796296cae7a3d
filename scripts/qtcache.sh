# Sourced by the scripts that build Qt for another platform into a cache
# (windows/qt.sh, web/qt.sh): what they share.

# use_cached_qt CACHE [ARCHIVE]: if the cache holds a Qt, prints it and
# ends the script; else, given an archive of a Qt built by the same recipe,
# unpacks it as the cache, prints it and ends the script. Else returns.
use_cached_qt() {
    if [ -x "$1/bin/qt-cmake" ]; then
        echo "$1"
        exit 0
    fi
    mkdir -p "$(dirname "$1")"
    if [ -n "${2:-}" ] && [ -f "$2" ]; then
        unpack=$(mktemp -d "$(dirname "$1")/unpack.XXXXXX")
        tar -C "$unpack" -xJf "$2"
        # The archive holds one top folder; it becomes the cache.
        mv "$unpack"/* "$1"
        rmdir "$unpack"
        echo "unpacked $2" >&2
        echo "$1"
        exit 0
    fi
}

# install_for_qt PACKAGE...: installs them from Debian, with Debian's
# source lists, which the Qt source package needs.
install_for_qt() {
    if [ "$(id -u)" = 0 ]; then as_root=; else as_root=sudo; fi
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            | $as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    fi
    $as_root apt-get update -qq
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
}

# unpack_qt_source: Debian's qt6-base source, its upstream part unpacked in
# the current folder as qtbase-everywhere-src-6.4.2.
unpack_qt_source() {
    apt-get source -qq --download-only qt6-base
    tar xf qt6-base_6.4.2+dfsg.orig.tar.xz
}
