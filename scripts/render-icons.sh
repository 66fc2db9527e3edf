#!/usr/bin/env bash
# Renders the program icon's PNG sizes from data/icons/trelvik.svg (needs
# rsvg-convert from librsvg2-bin). The PNGs are kept in the repository, so
# the build does not need this; run it after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" trelvik.svg -o "trelvik-$size.png"
done
