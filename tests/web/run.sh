#!/bin/sh
# The web leg's tests: the site that scripts/web/build.sh laid out, served
# on 127.0.0.1 and used in Debian's Chromium through puppeteer-core, which
# npm installs from the lock file beside this script.
# Usage: run.sh path/to/site path/to/screenshots
set -eu
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "$1" && pwd)
mkdir -p "$2"
shots=$(cd "$2" && pwd)
cd "$here"
npm ci --no-audit --no-fund --loglevel=error
# The browser's own files go to a home of its own.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home node test_web.mjs "$site" "$shots"
