#!/bin/sh
# The Windows build's tests, each its own script: its files read without
# running them, and their bills of materials, then under Wine, each in a
# throw-away prefix and a virtual X server of its own (wine.sh): the Qt
# Test suites, tervalo.exe used as a person uses it, the MSI for the PC and
# the one for a user, and all of it signed.
# Usage: tests/windows/run.sh path/to/build-win path/to/wmdelete
set -u
here=$(dirname "$0")
status=0
sh "$here/test_files.sh" "$1" || status=1
sh "$here/test_sbom.sh" "$1" || status=1
sh "$here/test_suites.sh" "$1" || status=1
sh "$here/test_program.sh" "$1" "$2" || status=1
sh "$here/test_msi.sh" "$1" "$2" || status=1
sh "$here/test_msi_user.sh" "$1" "$2" || status=1
sh "$here/test_signing.sh" "$1" "$2" || status=1
exit "$status"
