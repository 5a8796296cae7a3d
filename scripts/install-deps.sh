#!/bin/sh
# Installs from Debian's packages what building and running the program need;
# with --windows also what cross-building it for Windows needs; with --tests
# all of that and what the tests, the benchmark, the packages, Wine and the
# accessibility bus need. Runs apt-get as root, or via sudo.
set -eu

packages="cmake g++ make qt6-base-dev libx11-dev libfontconfig-dev fonts-urw-base35 fonts-dejavu-core"
windows="g++-mingw-w64-x86-64-posix qt6-base-dev-tools nsis fonts-texgyre"
case "${1:-}" in
--windows)
    packages="$packages $windows" ;;
--tests)
    packages="$packages $windows xvfb xdotool x11-utils imagemagick libxtst-dev time"
    packages="$packages dpkg-dev desktop-file-utils appstream wine wine64 unzip"
    packages="$packages dbus at-spi2-core python3-pyatspi" ;;
esac

if [ "$(id -u)" = 0 ]; then as_root=; else as_root=sudo; fi
$as_root apt-get update -qq
# shellcheck disable=SC2086 # the list is split on purpose
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $packages >/dev/null
