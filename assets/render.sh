#!/bin/sh
# Renders the editable drawings to the pictures the program embeds.
# Needs rsvg-convert (librsvg2-bin), convert (imagemagick) and cjpeg (libjpeg-turbo-progs).
set -eu
cd "$(dirname "$0")"

# The house: a progressive JFIF JPEG of 612 x 353 in three colour components.
rsvg-convert -w 612 -h 353 -b white house.svg \
    | convert png:- -type TrueColor ppm:- \
    | cjpeg -progressive -optimize -quality 92 -outfile house.jpg
