#!/bin/sh
# Makes sure Qt 6.8.2 (LTS) for WebAssembly is in the cache and prints its
# folder. Debian has no such package, so it is built once per machine, in
# the project's minimal Debian 13 (scripts/debian/system.sh), from Debian
# 13's own qt6-base source with Debian's patches, with Debian 13's
# emscripten: static, release, widgets only (scripts/web/qt-debian13.sh).
#
#   TERVALO_QT_WASM          the cache: where that Qt lives
#                            (default ~/.cache/tervalo/qt6.8.2-wasm)
#   TERVALO_QT_WASM_ARCHIVE  optional: a .tar.xz of a Qt built by this same
#                            recipe; unpacked instead of building
#
# Building takes about 45 minutes on 2 cores; everything else here, seconds.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache=${TERVALO_QT_WASM:-"${HOME:-/var/cache}/.cache/tervalo/qt6.8.2-wasm"}

. "$here/../qtcache.sh"
use_cached_qt "$cache" "${TERVALO_QT_WASM_ARCHIVE:-}"
# The system's /out is the cache's folder; the Qt goes in under its name.
sh "$here/../debian/system.sh" 13 "$(dirname "$cache")" scripts/web/qt-debian13.sh "/out/$(basename "$cache")" >&2
echo "$cache"
