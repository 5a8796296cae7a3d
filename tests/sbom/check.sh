#!/bin/sh
# check.mjs, with the validator npm installs from the lock file beside it
# (once per checkout).
# Usage: tests/sbom/check.sh SBOM ARTEFACT [OPTION...]   (check.mjs's)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
[ -d "$here/node_modules/@cyclonedx" ] || (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >&2)
exec node "$here/check.mjs" "$@"
