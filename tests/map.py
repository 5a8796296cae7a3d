"""The map holds: every top folder of the tree has its row in
ARCHITECTURE.md's table of folders, and every path the map names is there
(a row's paths are read inside that row's folder, or from the top).
Usage: python3 tests/map.py"""
import glob
import os
import re
import subprocess
import sys

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.chdir(top)


def tracked():
    """The tree's files: git's list in a clone, else every file but the builds'."""
    if os.path.isdir(".git"):
        return subprocess.run(["git", "ls-files"], capture_output=True, text=True, check=True).stdout.split()
    found = []
    for folder, dirs, files in os.walk("."):
        dirs[:] = [d for d in dirs if not d.startswith("build") and d not in ("node_modules", ".git")]
        found += [os.path.relpath(os.path.join(folder, f)) for f in files]
    return found


lines = open("ARCHITECTURE.md", encoding="utf-8").read().splitlines()
start = lines.index("## Folders")
rows = {}
for line in lines[start + 1:]:
    if line.startswith("## "):
        break
    row = re.match(r"\| `([^`]+)` \|", line)
    if row:
        rows[row.group(1)] = line

faults = []
folders = sorted({path.split("/")[0] + "/" for path in tracked() if "/" in path})
faults += [f"the folder {folder} has no row in the table" for folder in folders if folder not in rows]


def there(path, base):
    for candidate in ([path] if not base else [path, base + path]):
        if glob.glob(candidate):
            return True
    return False


for number, line in enumerate(lines, 1):
    row = re.match(r"\| `([^`]+/)` \|", line) if start < number else None
    base = row.group(1) if row else ""
    for name in re.findall(r"`([^`\s]+)`", line):
        if "/" in name and not name.startswith(("http", "-")) and not there(name, base):
            faults.append(f"line {number} names {name}, which is not there")

for fault in faults:
    print("FAILED: map: " + fault)
print(f"map: {len(folders)} folders, each in the table; every path named there" if not faults else "")
sys.exit(1 if faults else 0)
