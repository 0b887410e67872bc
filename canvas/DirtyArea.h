// The changed parts of an image, collected as small boxes while drawing goes
// on and handed over as one region.  Neighbouring changes grow one box as
// long as that wastes little area, so a thin diagonal line becomes a chain of
// small boxes rather than one box over its whole extent.  A few boxes grow at
// once, so changes that come row by row from several shapes side by side
// still gather shape by shape.
#pragma once

#include "Types.h"

#include <algorithm>
#include <vector>

namespace canvas {

class DirtyArea {
 public:
  // Columns x0..x1 of row y changed.
  void addSpan(int y, int x0, int x1) {
    if (!open_.empty()) {
      const Box& last = open_.front();
      if (y >= last.top && y <= last.bottom && x0 >= last.left && x1 <= last.right) return;  // inside already
    }
    grow(y, x0, x1);
  }
  // A whole rectangle changed.
  void addRect(const Rect& rect);
  // Everything changed so far, handed over and forgotten.
  Region take();

 private:
  struct Box {
    int left, top, right, bottom;  // inclusive
    long long area() const { return static_cast<long long>(right - left + 1) * (bottom - top + 1); }
    Box united(const Box& o) const {
      return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
  };

  void grow(int y, int x0, int x1);
  void close();

  std::vector<Box> open_;    // boxes still growing, the latest grown first
  std::vector<Box> boxes_;   // boxes closed
  std::vector<Box> merged_;  // scratch for take()
};

}  // namespace canvas
