#!/bin/sh
# The project's JavaScript as ESLint's recommended rules read it (lint.mjs),
# and the page's scripts and service worker as TypeScript's checker reads
# them against what they share (web/tervalo.d.ts); both from npm, with the
# lock file beside this script.
# Usage: lint.sh
set -eu
cd "$(dirname "$0")"
npm ci --no-audit --no-fund --loglevel=error
node lint.mjs
for project in tsconfig.json tsconfig.worker.json; do
    ./node_modules/.bin/tsc -p "../../web/$project"
    echo "ok: TypeScript's checker finds nothing in web/$project's files"
done
