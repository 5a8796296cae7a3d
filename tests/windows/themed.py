"""Whether the window's controls are drawn by Windows' theme, from pictures
of them as the screen shows them:
  button PICTURE   a push button, without the keyboard: no bevel (the
                   classic style's light top and left edges against its dark
                   bottom and right ones), but a border alike on every side,
                   unlike its face
  notice PICTURE   a notice's client area: a body of one colour above a strip
                   of another along its bottom, holding its button at the
                   right, nothing of the button in the strip's left half
  colours PICTURE OTHER   the window, against another picture of it (the
                   Linux window's): each of its texts drawn in the colour
                   it is drawn in there, the most common one in its box
                   after the sky blue (a style that tints the window's texts
                   fails it)
Usage: themed.py button|notice PICTURE, themed.py colours PICTURE OTHER"""

import collections
import pathlib
import re
import sys

from screenpixels import luminance, pixels as picture


def pixels(png):
    """Width, height and a function giving the RGB of a pixel."""
    width, height, data = picture(png)
    return width, height, lambda x, y: tuple(data[3 * (y * width + x):3 * (y * width + x) + 3])


def mean(values):
    values = list(values)
    return sum(values) / len(values)


def button(png):
    width, height, at = pixels(png)
    corner = 4  # rounded corners and the frame's joints left out
    # The three outermost lines of each side, from the outside in: a bevel
    # lights the top and left ones and darkens the bottom and right ones.
    lines = {
        "top": [mean(luminance(at(x, i)) for x in range(corner, width - corner)) for i in range(3)],
        "bottom": [mean(luminance(at(x, height - 1 - i)) for x in range(corner, width - corner)) for i in range(3)],
        "left": [mean(luminance(at(i, y)) for y in range(corner, height - corner)) for i in range(3)],
        "right": [mean(luminance(at(width - 1 - i, y)) for y in range(corner, height - corner)) for i in range(3)],
    }
    face = luminance(at(6, height // 2))
    print("  outer lines' luminance: " + "; ".join(f"{k} " + " ".join(f"{v:.2f}" for v in vs)
                                                   for k, vs in lines.items()) + f"; face {face:.2f}")
    even = all(abs(a - b) < 0.1 for one, other in (("top", "bottom"), ("left", "right"))
               for a, b in zip(lines[one], lines[other]))
    bordered = all(abs(vs[0] - face) > 0.1 for vs in lines.values())
    return even and bordered


def notice(png):
    width, height, at = pixels(png)
    body = at(width // 2, 2)
    strip = at(2, height - 3)
    # The strip's rows: from the bottom up, as long as its left end has its colour.
    top = height - 1
    while top > 0 and at(2, top - 1) == strip:
        top -= 1
    middle = (top + height) // 2
    button_x = [x for x in range(width) if at(x, middle) != strip]
    print(f"  body {body}, strip {strip} from row {top} of {height}; "
          + (f"the button from x {button_x[0]} to {button_x[-1]} of {width}" if button_x else "no button in it"))
    return (body != strip and abs(luminance(body) - luminance(strip)) > 0.02 and height // 4 < top < height - 10
            and bool(button_x) and button_x[0] > width // 2 and button_x[-1] > width * 4 // 5)


def colours(png, other):
    form = (pathlib.Path(__file__).resolve().parents[2] / "window" / "unit1.ui").read_text(encoding="utf-8")
    pictures = [pixels(png), pixels(other)]
    sky = (166, 202, 240)
    same = True
    for name in ("Label1", "Label8", "lblTotaldeAgua"):
        box = re.search(r'name="%s">\s*<property name="geometry">\s*<rect>\s*<x>(\d+)</x>\s*<y>(\d+)</y>'
                        r'\s*<width>(\d+)</width>\s*<height>(\d+)</height>' % name, form)
        x0, y0, w, h = (int(v) for v in box.groups())
        drawn = []
        for _, _, at in pictures:
            counted = collections.Counter(at(x, y) for x in range(x0, x0 + w) for y in range(y0, y0 + h))
            drawn.append(next((c for c, _ in counted.most_common() if c != sky), None))
        print(f"  {name}: {drawn[0]} here, {drawn[1]} there")
        same = same and drawn[0] == drawn[1]
    return same


checks = {"button": button, "notice": notice, "colours": colours}
sys.exit(0 if checks[sys.argv[1]](*sys.argv[2:]) else 1)
