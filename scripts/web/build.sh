#!/bin/sh
# Builds Tervalo for browsers (WebAssembly) in build-web/program/ and lays
# out from it what is handed out (scripts/web/site.sh): the site in
# build-web/site/, its zip, tervalo.html and the SCORM package. The program
# is built in the project's minimal Debian 13, with its emscripten, against
# Qt for WebAssembly from the cache that qt.sh fills (built once per
# machine).
set -eu
cd "$(dirname "$0")/../.."
qt=$(sh scripts/web/qt.sh)
sh scripts/debian/system.sh --with "$qt" 13 build-web \
    scripts/web/build-debian13.sh "/opt/$(basename "$qt")" /out/program
sh scripts/web/site.sh build-web/program build-web
