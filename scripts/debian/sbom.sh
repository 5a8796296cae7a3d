#!/bin/sh
# Writes a built .deb's bill of materials beside it, DEB.cdx.json
# (scripts/sbom/sbom.py): the package by its SHA-256, and each package it
# depends on at the version this system has installed (the one it was
# built against, where it was built), with its source package and the
# licence Debian's copyright file gives its files first. Run where the
# package is installed, from the source tree's top.
# Usage: scripts/debian/sbom.sh DEB
set -eu
deb=$1
packages=$(mktemp)
trap 'rm -f "$packages"' EXIT
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*//; s/ //g' | sort -u | while read -r package; do
    licence=$(awk '/^Files: *\*$/ { files = 1; next } files && /^License: / { sub(/^License: */, ""); print; exit }' \
        "/usr/share/doc/$package/copyright" 2>/dev/null || true)
    dpkg-query -W -f '${Package} ${Version} ${source:Package} ${source:Version}' "$package"
    echo " ${licence:-NOASSERTION}"
done >"$packages"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -STimestamp)} \
    python3 -B scripts/sbom/sbom.py deb "$deb" "$deb.cdx.json" --packages "$packages" \
    --version "$(dpkg-deb -f "$deb" Version)"
