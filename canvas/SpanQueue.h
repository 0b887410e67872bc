// Shape spans waiting to be painted.  Drawing a picture paints many pixels
// more than once (the previous bodies over in white, then the new ones a
// pixel further on), so the canvas queues the rows its shapes cover and
// settles them together: each pixel is then written once, with the colour
// the last span over it gives, and only what really changed is touched.
#pragma once

#include "Image.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace canvas {

class SpanQueue {
 public:
  // Columns x0..x1 (x0 <= x1) of row y, in one colour.
  struct Span {
    int y, x0, x1;
    Pixel value;
  };

  // Queues a span after all spans queued before it.
  void add(int y, int x0, int x1, Pixel value) {
    if (!spans_.empty()) {
      Span& last = spans_.back();
      // A run of pixels along a flat line comes one pixel at a time.
      if (last.y == y && last.value == value && x0 <= last.x1 + 1 && x1 >= last.x0 - 1) {
        last.x0 = std::min(last.x0, x0);
        last.x1 = std::max(last.x1, x1);
        return;
      }
      top_ = std::min(top_, y);
      bottom_ = std::max(bottom_, y);
    } else {
      top_ = bottom_ = y;
    }
    spans_.push_back({y, x0, x1, value});
  }

  bool empty() const { return spans_.empty(); }
  std::size_t size() const { return spans_.size(); }

  // Empties the queue into the pieces that decide the picture: row by row
  // from the top, the parts of each span that no later span covers.  Painted
  // in any order, the pieces give what painting every span in turn gives.
  const std::vector<Span>& settle();

 private:
  // The pieces of one row's spans, given in drawing order.
  void settleRow(const Span* first, std::size_t count);

  std::vector<Span> spans_;    // in drawing order
  int top_ = 0, bottom_ = 0;   // rows the queued spans cover
  std::vector<Span> byRow_;    // the spans sorted by row, in drawing order within one
  std::vector<int> rowStart_;  // where each row's spans begin in byRow_
  std::vector<std::pair<int, int>> covered_;  // columns a later span paints, sorted, apart
  std::vector<Span> pieces_;   // the result of settle()
};

}  // namespace canvas
