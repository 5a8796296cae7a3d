#!/bin/sh
# Makes sure Qt 6.8.2 (LTS) for WebAssembly is in the cache and prints its
# folder. Debian has no such package, so it is built once per machine, in
# the project's minimal Debian 13 (scripts/debian/system.sh), from Debian
# 13's own qt6-base source with Debian's patches and the project's, with
# Debian 13's emscripten: static, release, optimized for size, only what
# the program uses (scripts/web/qt-debian13.sh).
#
#   TERVALO_QT_WASM          the cache: where that Qt lives
#                            (default ~/.cache/tervalo/qt6.8.2-wasm)
#   TERVALO_QT_WASM_ARCHIVE  optional: a .tar.xz of a Qt built by this same
#                            recipe; unpacked instead of building
#
# With --archive FILE, it then writes the cached Qt as such an archive.
# Building takes about 4 minutes on 13 cores, 7 on 2; everything else
# here, seconds.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../sourced/qt-version.sh"
cache=${TERVALO_QT_WASM:-"${HOME:-/var/cache}/.cache/tervalo/$qt_web"}
archive=
[ "${1:-}" = --archive ] && archive=$2
# The recipe: what decides what is built, the list and patches it shares
# with the Windows build among it. A change to any of it builds the Qt
# again.
recipe=$(cd "$here" && cat qt-debian13.sh ../sourced/qt-source.sh ../sourced/qt-version.sh emsdk.sh ../qt-lite.txt qt-lite.txt ../qt-patches/*.patch \
    qt-patches/*.patch | sha256sum | cut -c1-64)

. "$here/../sourced/qtcache.sh"
archive_if_asked "$archive" "$0"
use_cached_qt "$cache" "${TERVALO_QT_WASM_ARCHIVE:-}" "$recipe"
# The system's /out is the cache's folder; the Qt goes in under its name.
sh "$here/../debian/system.sh" 13 "$(dirname "$cache")" scripts/web/qt-debian13.sh "/out/$(basename "$cache")" "$recipe" >&2
echo "$cache"
