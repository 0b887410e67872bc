#!/usr/bin/env bash
# Makes the icon's PNGs from its SVG (rsvg-convert, from librsvg2-bin).
# Run it again after a change to the SVG and commit what it makes.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 48 128 256; do
  rsvg-convert -w "$size" -h "$size" org.korbalind.Korbalind.svg -o "org.korbalind.Korbalind-$size.png"
done
