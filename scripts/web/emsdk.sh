# Sourced: sets up Debian's emscripten for Qt's CMake. Qt looks for an emsdk;
# a stand-in in the cache folder, whose .emscripten points at Debian's
# emscripten, does. emscripten's optimizer needs Debian's acorn when node is
# not Debian's own.
tervalo_cache=${TERVALO_CACHE:-"${HOME:-/var/cache}/.cache/tervalo"}
EMSDK=$tervalo_cache/emsdk
mkdir -p "$EMSDK/em"
printf "EMSCRIPTEN_ROOT = 'em'\n" >"$EMSDK/.emscripten"
ln -sf /usr/bin/emcc "$EMSDK/em/emcc"
ln -sfn /usr/share/emscripten/cmake "$EMSDK/em/cmake"
EMSCRIPTEN=/usr/share/emscripten
NODE_PATH=/usr/share/nodejs
export EMSDK EMSCRIPTEN NODE_PATH
