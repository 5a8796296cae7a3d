#!/bin/sh
# Copies this source tree to DEST, as a build elsewhere needs it: without
# the builds, the git history or the web tests' node modules.
# Usage: scripts/copy-source.sh DEST
set -eu
[ $# = 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
mkdir -p "$1"
cd "$(dirname "$0")/.." && tar --exclude='./build*' --exclude=./.git --exclude=./tests/web/node_modules -cf - . |
    tar -C "$1" -xf -
