#!/bin/sh
# Builds the program and runs every test, in legs, all of them or those
# named: linux (shellcheck over the shell scripts, the C++'s layout, the
# Python by flake8, the JavaScript by ESLint and TypeScript's checker, the
# map, the build and its tests), sanitize (the same built with
# AddressSanitizer and UndefinedBehaviorSanitizer), contributor (linux and
# sanitize again as a normal user with sudo and a long home folder, when
# run as root: scripts/as-contributor.sh), windows (cross-built
# for Windows and tested under Wine, built twice for the same bytes, and
# read through UI Automation in a minimal Debian 13's Wine),
# web (built for browsers, tested in Chromium, Firefox and WebKitGTK, and
# built twice for the same bytes), debian (the Debian source
# package built in minimal Debian 12 and 13 systems, checked by lintian,
# autopkgtest and piuparts, and built twice for the same bytes), debian13
# (the Linux tests again in a minimal Debian 13, and the package built on
# Debian 12 installed there).
# Usage: scripts/test.sh [linux] [sanitize] [contributor] [windows] [web] [debian] [debian13]
set -eu
cd "$(dirname "$0")/.."
legs=${*:-linux sanitize contributor windows web debian debian13}

for leg in $legs; do
    echo "=== $leg"
    case $leg in
    linux)
        # The shell scripts first, as shellcheck reads them (.shellcheckrc).
        find .ci scripts tests bench assets -name '*.sh' -o -path .ci/run | sort | xargs shellcheck -s sh -S warning
        echo "shellcheck: no warning in the shell scripts"
        sh tests/format.sh
        # The Python, as flake8 reads it (.flake8).
        flake8 bench scripts tests
        echo "flake8: nothing found in the Python"
        # The JavaScript, as ESLint and TypeScript's checker read it.
        sh tests/web/lint.sh
        python3 -B tests/map.py
        cmake --preset linux
        cmake --build --preset linux --parallel "${JOBS:-2}"
        ctest --preset linux ;;
    sanitize)
        cmake --preset sanitize
        cmake --build --preset sanitize --parallel "${JOBS:-2}"
        ctest --preset sanitize ;;
    contributor)
        sh scripts/as-contributor.sh linux sanitize ;;
    windows)
        # Its Wine tests close windows with the Linux build's wmdelete: built
        # here when the linux leg did not run first.
        [ -x build-tests/tests/wmdelete ] || { cmake --preset linux && cmake --build --preset linux --parallel "${JOBS:-2}" --target wmdelete; }
        sh scripts/windows/build.sh
        sh tests/windows/run.sh build-win build-tests/tests/wmdelete
        sh tests/windows/reproducible.sh build-win
        sh scripts/debian/system.sh 13 build-win tests/windows/uia.sh "/out/$(basename build-win/tervalo-*-win64.zip)" ;;
    web)
        sh scripts/web/build.sh
        sh tests/web/run.sh build-web/site build-web/shots
        sh tests/web/reproducible.sh build-web ;;
    debian)
        sh tests/debian/run.sh build-deb ;;
    debian13)
        ls build-deb/12/one/tervalo_*_amd64.deb >/dev/null 2>&1 || sh tests/debian/run.sh build-deb 12
        sh scripts/debian/debian13-leg.sh build-deb/12/one/tervalo_*_amd64.deb ;;
    *)
        echo "no such leg: $leg" >&2
        exit 2 ;;
    esac
done
