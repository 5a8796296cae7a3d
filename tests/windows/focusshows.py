"""Whether a control shows that it has the keyboard as a mark does: given
two pictures of it, with the keyboard and without, at least a ring one pixel
wide round it changes by 3:1 or more (WCAG 2.4.11 and 1.4.11).
Usage: focusshows.py FOCUSED.png UNFOCUSED.png"""

import sys

from screenpixels import contrast, pixels


width, height, focused = pixels(sys.argv[1])
_, _, unfocused = pixels(sys.argv[2])
changed = 0
for i in range(0, len(focused), 3):
    if contrast(focused[i:i + 3], unfocused[i:i + 3]) >= 3:
        changed += 1
ring = 2 * (width + height) - 4
print(f"  {changed} of its {width * height} pixels change by 3:1 or more; a ring one pixel wide is {ring}")
sys.exit(0 if changed >= ring else 1)
