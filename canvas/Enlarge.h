// Integer enlargement of a picture for the screen: every pixel as an n x n
// block, copied, never smoothed.
#pragma once

#include "Image.h"

namespace canvas {

// A window system's image that the enlargement writes into: 32-bit pixels,
// `stride` pixels from one row to the next.
struct PixelTarget {
  Pixel* bits;
  int width;
  int height;
  std::ptrdiff_t stride;
};

// Copies `source` (a rectangle of `picture`) into `target`, each pixel as an
// n x n block whose top-left corner is at n times the pixel's position.
// What falls outside `target` is left out.
void EnlargeInto(const Image& picture, const Rect& source, const PixelTarget& target, int n);

// The rectangle of `picture` whose enlargement by n covers `screenRect`.
Rect SourceOf(const Rect& screenRect, int n);

}  // namespace canvas
