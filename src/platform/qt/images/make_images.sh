#!/bin/sh
# Draws the program's logo (125x128, 24-bit) and icon (32x32, 256 colours): a hand-wheel valve
# on a pipe. Run from this folder with ImageMagick's convert; the bitmaps are committed. They
# are stored uncompressed (BMP), so the program reads them at start-up without inflating.
set -e

convert -size 125x128 xc:'#f0f0f0' \
  -fill '#9aa3ad' -stroke '#4a5560' -strokewidth 2 \
  -draw 'rectangle 4,76 121,100' \
  -fill '#6b7785' -draw 'rectangle 4,70 14,106' -draw 'rectangle 111,70 121,106' \
  -fill '#1f3f8f' -stroke '#0c1f4f' -strokewidth 2 \
  -draw 'polygon 22,64 62,88 22,112' -draw 'polygon 103,64 63,88 103,112' \
  -draw 'circle 62,88 62,74' \
  -fill '#6b7785' -stroke '#4a5560' -draw 'rectangle 58,30 66,74' \
  -fill none -stroke '#c0262d' -strokewidth 6 -draw 'ellipse 62,28 36,10 0,360' \
  -strokewidth 4 -draw 'line 28,28 96,28' -draw 'line 62,19 62,37' \
  -fill '#c0262d' -stroke '#7a1418' -strokewidth 1 -draw 'circle 62,28 62,23' \
  -type TrueColor PNG24:logo.png
convert logo.png -type TrueColor BMP3:logo.bmp

convert -size 32x32 xc:'#f0f0f0' \
  -fill '#9aa3ad' -stroke '#4a5560' -strokewidth 1 -draw 'rectangle 1,19 30,25' \
  -fill '#1f3f8f' -stroke '#0c1f4f' -draw 'polygon 5,15 16,22 5,29' -draw 'polygon 27,15 16,22 27,29' \
  -fill '#6b7785' -stroke '#4a5560' -draw 'rectangle 15,7 17,19' \
  -fill none -stroke '#c0262d' -strokewidth 2 -draw 'ellipse 16,7 10,3 0,360' \
  -colors 256 PNG8:icon.png
convert icon.png -type Palette BMP3:icon.bmp
rm logo.png icon.png
