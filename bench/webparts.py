"""Where the bytes of the page's program go, from wasm-ld's map
(-Wl,-Map): the size each library adds to its code and data, before
emscripten's optimizer shrinks the whole (the shares hold roughly).
The program's own resources (the faces) are told apart from its code.
Usage: webparts.py MAP"""

import collections
import re
import sys

# An input section: address, offset, size, then where it came from.
placed = re.compile(r"^\s+\S+\s+[0-9a-f]+\s+([0-9a-f]+)\s{9}(\S.*?):\(")
sizes = collections.Counter()
for line in open(sys.argv[1], errors="replace"):
    m = placed.match(line)
    if not m:
        continue
    where = m.group(2)
    archive = re.match(r"(?:.*/)?([^/(]+)\((.*)\)$", where)
    if archive:
        name = archive.group(1)
    elif "qrc_fonts" in where or "qrc_webfonts" in where:
        name = "the program's faces"
    elif where.startswith("CMakeFiles/"):
        name = "the program"
    else:
        name = where
    sizes[name] += int(m.group(1), 16)
total = sum(sizes.values())
for name, size in sizes.most_common():
    print(f"{size:>10,} {100 * size / total:5.1f} %  {name}")
print(f"{total:>10,}          in all")
