#!/bin/sh
# Renders the scalable icon into the PNG sizes of the hicolor theme (needs rsvg-convert from
# librsvg2-bin). Run from this folder; the PNGs are committed.
set -e
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" example.tarnwick.Brevanto.svg -o "$size.png"
done
