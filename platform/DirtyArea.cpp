#include "DirtyArea.h"

#include <algorithm>

namespace platform {

namespace {

// Area a growing box may waste when it takes in a new span.
constexpr long long kSlack = 64;
// Area two closed boxes may waste when they are gathered into one.
constexpr long long kMergeSlack = 128;

long long Area(int left, int right, int top, int bottom) {
  return static_cast<long long>(right - left + 1) * (bottom - top + 1);
}

}  // namespace

void DirtyArea::grow(int y, int x0, int x1) {
  if (open_) {
    const bool rowsTouch = y >= top_ - 1 && y <= bottom_ + 1;
    const int left = std::min(left_, x0), right = std::max(right_, x1);
    const int top = std::min(top_, y), bottom = std::max(bottom_, y);
    if (rowsTouch &&
        Area(left, right, top, bottom) <= Area(left_, right_, top_, bottom_) + (x1 - x0 + 1) + kSlack) {
      left_ = left, right_ = right, top_ = top, bottom_ = bottom;
      return;
    }
    close();
  }
  open_ = true;
  left_ = x0, right_ = x1, top_ = bottom_ = y;
}

void DirtyArea::addRect(const QRect& rect) {
  if (rect.isEmpty()) return;
  close();
  rects_.push_back(rect);
}

void DirtyArea::close() {
  if (open_) rects_.push_back(QRect(QPoint(left_, top_), QPoint(right_, bottom_)));
  open_ = false;
}

QRegion DirtyArea::take() {
  close();
  // Gather the boxes into a few larger ones where that wastes little, so the
  // window repaints a handful of rectangles rather than dozens.
  std::sort(rects_.begin(), rects_.end(), [](const QRect& a, const QRect& b) {
    return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
  });
  std::vector<QRect> merged;
  for (const QRect& r : rects_) {
    bool taken = false;
    for (QRect& m : merged) {
      const QRect both = m | r;
      if (Area(both.left(), both.right(), both.top(), both.bottom()) <=
          Area(m.left(), m.right(), m.top(), m.bottom()) + Area(r.left(), r.right(), r.top(), r.bottom()) +
              kMergeSlack) {
        m = both;
        taken = true;
        break;
      }
    }
    if (!taken) merged.push_back(r);
  }
  rects_.clear();
  QRegion region;
  for (const QRect& m : merged) region += m;
  return region;
}

}  // namespace platform
