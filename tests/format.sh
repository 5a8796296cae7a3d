#!/bin/sh
# Every C++ file of the tree laid out as .clang-format says, by Debian 12's
# clang-format 14: another version lays some lines out otherwise, so only
# that one judges. Where it is missing (Debian 13 has others), says so and
# checks nothing. With --fix, lays the files out instead.
# Usage: tests/format.sh [--fix]
set -eu
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || true)
if [ -z "$format" ]; then
    echo "format: no clang-format-14 here (Debian 12's); the layout is checked where it is"
    exit 0
fi
files=$(find main.cpp tally toolkit window tests bench \( -name node_modules -prune \) -o \
    \( -name '*.cpp' -o -name '*.h' \) -type f -print | LC_ALL=C sort)
# shellcheck disable=SC2086 # the file names have no spaces
if [ "${1:-}" = --fix ]; then
    "$format" -i $files
elif "$format" --dry-run --Werror $files; then
    echo "format: all $(echo "$files" | wc -l) C++ files laid out as .clang-format says"
else
    echo "FAILED: the files above are not laid out as .clang-format says (sh tests/format.sh --fix)"
    exit 1
fi
