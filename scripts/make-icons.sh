#!/usr/bin/env bash
# Draws the icon's PNG sizes (the desktop's hicolor sizes; the window uses the 64) from
# content/icons/capeline.svg. Run it after changing the SVG and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/../content/icons"
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" capeline.svg -o "capeline-$size.png"
done
