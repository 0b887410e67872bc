#!/usr/bin/env bash
# Makes the icon's PNGs from its SVG (rsvg-convert, from librsvg2-bin), and
# the Windows icon file with 16, 32, 48 and 256 pixel images, each a PNG.
# Run it again after a change to the SVG and commit what it makes.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 48 128 256; do
  rsvg-convert -w "$size" -h "$size" org.korbalind.Korbalind.svg -o "org.korbalind.Korbalind-$size.png"
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for size in 16 32; do
  rsvg-convert -w "$size" -h "$size" org.korbalind.Korbalind.svg -o "$scratch/$size.png"
done
cp org.korbalind.Korbalind-48.png "$scratch/48.png"
cp org.korbalind.Korbalind-256.png "$scratch/256.png"
python3 - "$scratch" org.korbalind.Korbalind.ico <<'PY'
import struct, sys
folder, target = sys.argv[1], sys.argv[2]
images = [(size, open(f"{folder}/{size}.png", "rb").read()) for size in (16, 32, 48, 256)]
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries, data = b"", b""
for size, png in images:
    side = 0 if size == 256 else size  # 0 stands for 256
    entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset + len(data))
    data += png
open(target, "wb").write(header + entries + data)
PY
