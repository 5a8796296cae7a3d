#!/bin/sh
# Inside a minimal Debian 13: the README's commands install what they need
# and build the program (first with the packages for running it alone), the
# Linux tests pass, and the given package installs and starts.
# Usage (from the source tree's top): tests/debian/debian13.sh PACKAGE.deb
set -eu
cat /etc/debian_version
sh scripts/install-deps.sh
cmake --preset run && cmake --build --preset run --parallel "${JOBS:-2}"
test -x build/tervalo
sh scripts/install-deps.sh --tests && sh scripts/test.sh linux
sh tests/package/test_deb_roundtrip.sh . build-tests/tests/wmdelete "$1"
