#!/bin/sh
# Makes sure Qt 6.8.2 (LTS) for 64-bit Windows (MinGW-w64) is in the cache
# and prints its folder. Debian has no such package, so it is built once
# per machine, in the project's minimal Debian 13 (scripts/debian/system.sh),
# from Debian 13's own qt6-base source with Debian's patches, with Debian
# 13's MinGW-w64: static, its runtime included, only what the program uses
# (scripts/windows/qt-debian13.sh). The program built with it is one .exe.
#
#   TERVALO_QT_WIN          the cache: where that Qt lives (default
#                           ~/.cache/tervalo/qt6.8.2-win64-mingw-static;
#                           the folder keeps that name, Qt's prefix)
#   TERVALO_QT_WIN_ARCHIVE  optional: a .tar.xz of a Qt built by this same
#                           recipe; unpacked instead of building
#
# With --archive FILE, it then writes the cached Qt as such an archive.
# Building takes about 4 minutes on 13 cores, 14 on 2; everything else
# here, seconds.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../sourced/qt-version.sh"
name=$qt_windows
cache=${TERVALO_QT_WIN:-"${HOME:-/var/cache}/.cache/tervalo/$name"}
[ "$(basename "$cache")" = "$name" ] || { echo "qt.sh: the cache's folder must be named $name" >&2; exit 2; }
archive=
[ "${1:-}" = --archive ] && archive=$2
# The recipe: what decides what is built. A change to any of it builds
# the Qt again.
recipe=$(cd "$here" && cat qt-debian13.sh ../sourced/qt-source.sh ../sourced/qt-version.sh ../qt-lite.txt qt-lite.txt mingw-w64.cmake ../qt-patches/*.patch \
    qt-patches/*.patch | sha256sum | cut -c1-64)

. "$here/../sourced/qtcache.sh"
archive_if_asked "$archive" "$0"
use_cached_qt "$cache" "${TERVALO_QT_WIN_ARCHIVE:-}" "$recipe"
# The system's /out is the cache's folder; the Qt goes in under its name.
sh "$here/../debian/system.sh" 13 "$(dirname "$cache")" scripts/windows/qt-debian13.sh "/out/$name" "$recipe" >&2
echo "$cache"
