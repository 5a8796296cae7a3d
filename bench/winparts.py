"""Where the bytes of a Windows program go, from the linker's map
(-Wl,-Map): the size each library, or each object of one, adds to the
file (code, data, unwind tables; not .bss, which takes no room in it).
Usage: winparts.py MAP [LIBRARY]   e.g. winparts.py tervalo.map libQt6Gui.a"""

import collections
import re
import sys

member = re.compile(r"^ ?(\.[A-Za-z_.$0-9]+)?\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S+)$")
sizes = collections.Counter()
library = sys.argv[2] if len(sys.argv) > 2 else None
section = None
placed = False  # the map lists what it discarded first, then what it placed
for line in open(sys.argv[1], errors="replace"):
    if line.startswith("Linker script and memory map"):
        placed = True
    if not placed:
        continue
    if line.startswith("."):
        section = line.split()[0]
    m = member.match(line.rstrip("\n"))
    if not m or (section or "").startswith(".bss") or (m.group(1) or "").startswith((".bss", ".debug", ".gnu.lto")):
        continue
    where = m.group(3)
    archive = re.match(r"(.*/)?([^/(]+)(\((.*)\))?$", where)
    name = archive.group(2) if archive else where
    if library:
        if name != library:
            continue
        name = archive.group(4) or name
    sizes[name] += int(m.group(2), 16)

total = sum(sizes.values())
for name, size in sizes.most_common(40 if library else 25):
    print(f"{size:>10,} {100 * size / total:5.1f} %  {name}")
print(f"{total:>10,}          in all")
