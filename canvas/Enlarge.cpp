/*
 * Repeats picture pixels as n x n blocks in a target image, and maps a screen rectangle back to
 * the pixels under it. EnlargeInto clips first, then fills one row of each block and copies it
 * down.
 */
#include "Enlarge.h"

#include <algorithm>
#include <cstring>

namespace canvas {

void EnlargeInto(const Image& picture, const Rect& source, const PixelTarget& target, int n) {
  const Rect from = source.intersected(picture.rect());
  if (from.isEmpty() || n < 1) return;
  // Target columns and rows, clipped to the target image.
  const int left = from.left() * n;
  const int right = std::min((from.right() + 1) * n, target.width);
  const int bottom = std::min((from.bottom() + 1) * n, target.height);
  if (left >= right) return;
  const std::size_t rowBytes = static_cast<std::size_t>(right - left) * sizeof(Pixel);
  for (int y = from.top(); y <= from.bottom() && y * n < bottom; ++y) {
    const Pixel* in = picture.scanLine(y) + from.left();
    Pixel* const firstRow = target.bits + static_cast<std::ptrdiff_t>(y) * n * target.stride;
    Pixel* const out = firstRow + left;
    // The target's edge may cut the last block: with n = 4 and right = 10, the block at 8 gets 2
    // columns.
    for (int x = left; x < right; x += n, ++in) std::fill_n(out + (x - left), std::min(n, right - x), *in);
    // The other rows of the block repeat the first.
    for (int row = y * n + 1; row < std::min((y + 1) * n, bottom); ++row) {
      std::memcpy(target.bits + row * target.stride + left, out, rowBytes);
    }
  }
}

Rect SourceOf(const Rect& screenRect, int n) {
  if (n <= 1 || screenRect.isEmpty()) return screenRect;
  // Rounds down below zero too, where plain division rounds towards 0: with n = 3, -1 gives -1 and
  // -4 gives -2.
  const auto down = [n](int v) { return v >= 0 ? v / n : -((-v + n - 1) / n); };
  return Rect::FromCorners(down(screenRect.left()), down(screenRect.top()), down(screenRect.right()),
                           down(screenRect.bottom()));
}

}  // namespace canvas
