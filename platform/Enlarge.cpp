/*
 * Enlarges part of a picture by a whole factor, building one target row per picture row and
 * copying it for the rest of the block, and maps screen rectangles back to the picture pixels they
 * touch.
 */
#include "Enlarge.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

void EnlargeInto(const QImage& picture, const QRect& source, QImage& target, int n) {
  const QRect from = source & picture.rect();
  if (from.isEmpty() || n < 1) return;
  // Target columns and rows, clipped to the target image.
  const int left = from.left() * n;
  const int right = std::min((from.right() + 1) * n, target.width());
  const int bottom = std::min((from.bottom() + 1) * n, target.height());
  if (left >= right) return;
  uchar* const bits = target.bits();
  const qsizetype stride = target.bytesPerLine();
  const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
  for (int y = from.top(); y <= from.bottom() && y * n < bottom; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y)) + from.left();
    uchar* const firstRow = bits + static_cast<qsizetype>(y) * n * stride;
    auto* out = reinterpret_cast<std::uint32_t*>(firstRow) + left;
    // The target's edge may cut off the last block: with n = 3, left 0 and right 8 the fills are
    // 3, 3 and 2 pixels wide.
    for (int x = left; x < right; x += n, ++in) std::fill_n(out + (x - left), std::min(n, right - x), *in);
    // The other rows of the block repeat the first.
    for (int row = y * n + 1; row < std::min((y + 1) * n, bottom); ++row) {
      std::memcpy(bits + row * stride + static_cast<qsizetype>(left) * 4, firstRow + static_cast<qsizetype>(left) * 4,
                  rowBytes);
    }
  }
}

QRect SourceOf(const QRect& screenRect, int n) {
  if (n <= 1 || screenRect.isEmpty()) return screenRect;
  // Rounds down for negative positions too, where plain division would round towards zero: with n
  // = 3, -4 gives -((4 + 2) / 3) = -2, not -1.
  const auto down = [n](int v) { return v >= 0 ? v / n : -((-v + n - 1) / n); };
  return QRect(QPoint(down(screenRect.left()), down(screenRect.top())),
               QPoint(down(screenRect.right()), down(screenRect.bottom())));
}

}  // namespace platform
