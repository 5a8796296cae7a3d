#!/bin/sh
# The tests' Debian 13 ("trixie", Qt 6.8) leg: in a minimal Debian 13
# (scripts/debian/system.sh), the README's commands install what they need
# and build the program, the Linux tests pass, and the package built on
# Debian 12 installs there and starts (tests/debian/debian13.sh).
# Usage: scripts/debian/debian13-leg.sh PACKAGE.deb
set -eu
[ -f "${1:-}" ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
started=$(date +%s)
sh "$(dirname "$0")/system.sh" 13 "$(dirname "$1")" tests/debian/debian13.sh "/out/$(basename "$1")"
echo "Debian 13 leg: $(($(date +%s) - started)) s in the system"
