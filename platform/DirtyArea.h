// The changed parts of an image, collected as small rectangles while drawing
// goes on and handed over as one region.  Neighbouring changes grow one box
// as long as that wastes little area, so a thin diagonal line becomes a chain
// of small boxes rather than one box over its whole extent.
#pragma once

#include <QRect>
#include <QRegion>

#include <vector>

namespace platform {

class DirtyArea {
 public:
  // Columns x0..x1 of row y changed.
  void addSpan(int y, int x0, int x1) {
    if (open_ && y >= top_ && y <= bottom_ && x0 >= left_ && x1 <= right_) return;  // inside already
    grow(y, x0, x1);
  }
  // A whole rectangle changed.
  void addRect(const QRect& rect);
  // Everything changed so far, handed over and forgotten.
  QRegion take();
  bool empty() const { return !open_ && rects_.empty(); }

 private:
  void grow(int y, int x0, int x1);
  void close();

  bool open_ = false;  // a box is still growing: left_ .. right_, top_ .. bottom_
  int left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
  std::vector<QRect> rects_;  // boxes closed
};

}  // namespace platform
