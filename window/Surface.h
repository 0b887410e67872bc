// Surface - the window's own pixels for a backend whose system shows a
// buffer of them (a DIB section on Windows, the page's ImageData in the
// browser): the window's size, the picture enlarged by the window's scale,
// white beyond it.  The changed parts of the picture are copied in, and the
// window's rectangles to show again come back.
#pragma once

#include "canvas/Canvas.h"

#include <vector>

namespace FensterGraf {

class Surface {
 public:
  // Where the red byte of a pixel lies: the picture's order (blue lowest),
  // or the browser canvas's (red lowest).
  enum class Order { Picture, Page };
  explicit Surface(Order order) : order_(order) {}

  // The surface is now `pixels`, width x height with rows `width` apart,
  // which lives as long as it is attached: made white, and the whole of
  // `canvas`'s picture copied in.
  void Attach(canvas::Pixel* pixels, int width, int height, canvas::Canvas& canvas);
  // Copies what changed on `canvas` since the last copy; returns the window
  // rectangles it covered.
  std::vector<canvas::Rect> CopyChanges(canvas::Canvas& canvas);

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  // Copies `part` of the picture (picture pixels); the window rectangle
  // covered, empty when none.
  canvas::Rect Copy(const canvas::Image& picture, const canvas::Rect& part);

  const Order order_;
  canvas::Pixel* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// The window's pixels within `part` (window pixels) into `out`, part.width
// a row: the picture enlarged by the window's scale, white beyond it, and
// the recording's sign over it while one runs.  For a backend that sends the
// window's pixels to its system piece by piece, without a surface of its own.
void FillWindowPart(const canvas::Image& picture, const canvas::Rect& part, int windowWidth, canvas::Pixel* out);

// Follows whether a recording runs, for the window's sign of it.
class RecordingSignWatch {
 public:
  // True when the sign must be shown or taken away since the last call.
  bool Changed();
  bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
};

}  // namespace FensterGraf
