"""Pictures of the screen read as a person's eye takes them: their pixels,
by ImageMagick, and the relative luminance and contrast WCAG defines."""

import subprocess


def pixels(png):
    """Width, height and the RGB bytes of a picture."""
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
