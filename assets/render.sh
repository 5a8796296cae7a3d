#!/bin/sh
# Renders the editable drawings to the pictures the program embeds.
# Needs rsvg-convert (librsvg2-bin), convert (imagemagick) and cjpeg (libjpeg-turbo-progs).
set -eu
cd "$(dirname "$0")"

# The house: a progressive JFIF JPEG of 612 x 353 in three colour components.
rsvg-convert -w 612 -h 353 -b white house.svg \
    | convert png:- -type TrueColor ppm:- \
    | cjpeg -progressive -optimize -quality 92 -outfile house.jpg

# The globe: a 460 x 345 PNG, 8 bits per channel with an alpha channel that
# is opaque everywhere (the drawing fills its whole ground).
rsvg-convert -w 460 -h 345 globe.svg \
    | convert png:- -strip PNG32:globe.png
