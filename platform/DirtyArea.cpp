#include "DirtyArea.h"

#include <algorithm>

namespace platform {

namespace {

// Area a growing box may waste when it takes in a new span.
constexpr long long kSlack = 64;
// Area two closed boxes may waste when they are gathered into one.
constexpr long long kMergeSlack = 128;

}  // namespace

void DirtyArea::grow(int y, int x0, int x1) {
  const Box span{x0, y, x1, y};
  if (open_) {
    const bool rowsTouch = y >= box_.top - 1 && y <= box_.bottom + 1;
    const Box both = box_.united(span);
    if (rowsTouch && both.area() <= box_.area() + span.area() + kSlack) {
      box_ = both;
      return;
    }
    boxes_.push_back(box_);
  }
  open_ = true;
  box_ = span;
}

void DirtyArea::addRect(const QRect& rect) {
  if (rect.isEmpty()) return;
  close();
  boxes_.push_back({rect.left(), rect.top(), rect.right(), rect.bottom()});
}

void DirtyArea::close() {
  if (open_) boxes_.push_back(box_);
  open_ = false;
}

QRegion DirtyArea::take() {
  close();
  // Gather the boxes into fewer where that wastes little, so the window
  // repaints a handful of rectangles rather than dozens.
  std::sort(boxes_.begin(), boxes_.end(),
            [](const Box& a, const Box& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
  merged_.clear();
  for (const Box& box : boxes_) {
    bool taken = false;
    for (Box& m : merged_) {
      const Box both = m.united(box);
      if (both.area() <= m.area() + box.area() + kMergeSlack) {
        m = both;
        taken = true;
        break;
      }
    }
    if (!taken) merged_.push_back(box);
  }
  boxes_.clear();
  QRegion region;
  for (const Box& m : merged_) region += QRect(QPoint(m.left, m.top), QPoint(m.right, m.bottom));
  return region;
}

}  // namespace platform
