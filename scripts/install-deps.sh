#!/bin/sh
# Installs from Debian's packages what building and running the program need;
# with --tests also what its tests, the benchmark and the Debian package need.
# Runs apt-get as root, or via sudo.
set -eu

packages="cmake g++ make qt6-base-dev libx11-dev fonts-urw-base35 fonts-dejavu-core"
if [ "${1:-}" = "--tests" ]; then
    packages="$packages xvfb xdotool x11-utils imagemagick libx11-dev libxtst-dev time"
    packages="$packages dpkg-dev desktop-file-utils appstream"
fi

if [ "$(id -u)" = 0 ]; then as_root=; else as_root=sudo; fi
$as_root apt-get update -qq
# shellcheck disable=SC2086 # the list is split on purpose
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $packages >/dev/null
