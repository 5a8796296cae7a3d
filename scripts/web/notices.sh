#!/bin/sh
# Prints the site's NOTICES.txt: its own parts, the code inside Qt and the
# licence texts as the Windows program's notices give them (the same Qt,
# less the JPEG library: only Qt's JPEG plug-in uses it, and a page links
# no image plug-in),
# and the emscripten runtime's and the fonts' licences as Debian ships them.
set -eu
cd "$(dirname "$0")/../.."
windows=dist/windows/NOTICES.txt
line() { grep -n "$1" "$windows" | head -n 1 | cut -d: -f1; }
bar() { printf -- '----------------------------------------------------------------------------\n%s\n----------------------------------------------------------------------------\n\n' "$1"; }

cat dist/web/NOTICES.txt
# Part 2, from its heading's bar to the bar before part 3.
sed -n "$(($(line '^2\. Third-party code inside Qt$') - 1)),$(($(line '^3\. ') - 2))p" "$windows" \
    | sed -e 's/tervalo\.exe/tervalo.wasm/g' -e '/^- libjpeg-turbo /,/^$/d'
cat dist/web/NOTICES.tail.txt
sed -n "$(($(line '^6\. Licence texts$') - 1)),\$p" "$windows"
echo
bar '"emscripten": emscripten'"'"'s copyright file, as Debian ships it'
cat /usr/share/doc/emscripten/copyright
echo
bar '"DejaVu fonts": the copyright file of fonts-dejavu-core, as Debian ships it'
cat /usr/share/doc/fonts-dejavu-core/copyright
