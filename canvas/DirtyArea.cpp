#include "DirtyArea.h"

#include <algorithm>

namespace canvas {

namespace {

// Area a growing box may waste when it takes in a new span.
constexpr long long kSlack = 64;
// Area two closed boxes may waste when they are gathered into one.
constexpr long long kMergeSlack = 128;
// Boxes growing at once: enough for the shapes one row of a picture crosses.
constexpr std::size_t kOpenBoxes = 8;

}  // namespace

void DirtyArea::grow(int y, int x0, int x1) {
  const Box span{x0, y, x1, y};
  for (auto at = open_.begin(); at != open_.end(); ++at) {
    const bool rowsTouch = y >= at->top - 1 && y <= at->bottom + 1;
    const Box both = at->united(span);
    if (rowsTouch && both.area() <= at->area() + span.area() + kSlack) {
      *at = both;
      std::rotate(open_.begin(), at, at + 1);  // the latest grown first
      return;
    }
  }
  if (open_.size() == kOpenBoxes) {
    boxes_.push_back(open_.back());
    open_.pop_back();
  }
  open_.insert(open_.begin(), span);
}

void DirtyArea::addRect(const Rect& rect) {
  if (rect.isEmpty()) return;
  close();
  boxes_.push_back({rect.left(), rect.top(), rect.right(), rect.bottom()});
}

void DirtyArea::close() {
  boxes_.insert(boxes_.end(), open_.begin(), open_.end());
  open_.clear();
}

Region DirtyArea::take() {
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
  Region region;
  region.reserve(merged_.size());
  for (const Box& m : merged_) region.push_back(Rect::FromCorners(m.left, m.top, m.right, m.bottom));
  return region;
}

}  // namespace canvas
