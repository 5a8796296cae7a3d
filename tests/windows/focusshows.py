"""Whether a control shows that it has the keyboard as a mark does: given
two pictures of it, with the keyboard and without, at least a ring one pixel
wide round it changes by 3:1 or more (WCAG 2.4.11 and 1.4.11).
Usage: focusshows.py FOCUSED.png UNFOCUSED.png"""

import subprocess
import sys


def pixels(png):
    """Width, height and the RGB bytes of a picture, by ImageMagick."""
    ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields = ppm.split(maxsplit=4)  # P6, width, height, maximum, the pixels
    return int(fields[1]), int(fields[2]), fields[4]


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


width, height, focused = pixels(sys.argv[1])
_, _, unfocused = pixels(sys.argv[2])
changed = 0
for i in range(0, len(focused), 3):
    if contrast(focused[i:i + 3], unfocused[i:i + 3]) >= 3:
        changed += 1
ring = 2 * (width + height) - 4
print(f"  {changed} of its {width * height} pixels change by 3:1 or more; a ring one pixel wide is {ring}")
sys.exit(0 if changed >= ring else 1)
