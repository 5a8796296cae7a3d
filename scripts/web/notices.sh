#!/bin/sh
# Prints the site's NOTICES.txt: its own parts, the code inside Qt 6.8.2
# (less the JPEG library: only Qt's JPEG plug-in uses it, and a page links
# no image plug-in), the licence texts as the Windows program's notices
# give them and those of Qt 6.8.2's libraries that differ, and the
# emscripten runtime's and the fonts' licences as Debian ships them. Run
# where the program is built (scripts/web/build-debian13.sh): those
# licences are the ones of the packages it is built with.
set -eu
cd "$(dirname "$0")/../.."
windows=dist/windows/NOTICES.txt
line() { grep -n "$1" "$windows" | head -n 1 | cut -d: -f1; }
bar() { printf -- '----------------------------------------------------------------------------\n%s\n----------------------------------------------------------------------------\n\n' "$1"; }

cat dist/web/NOTICES.txt dist/web/NOTICES.qt.txt dist/web/NOTICES.tail.txt
sed -n "$(($(line '^6\. Licence texts$') - 1)),\$p" "$windows"
echo
bar '"emscripten": emscripten'"'"'s copyright file, as Debian ships it'
cat /usr/share/doc/emscripten/copyright
echo
bar '"DejaVu fonts": the copyright file of fonts-dejavu-core, as Debian ships it'
cat /usr/share/doc/fonts-dejavu-core/copyright
echo
cat dist/web/NOTICES.licences.txt
