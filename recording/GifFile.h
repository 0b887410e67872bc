// GifFile - the bytes of an animated GIF: the screen with its palette, a
// loop that never ends, and frames of one rectangle each, whose pixels of
// the transparent index let the frame before show through.
#pragma once

#include "GifLzw.h"

#include <cstdint>
#include <vector>

namespace gif {

// One frame: a rectangle of indices at (left, top) of the screen, shown for
// `delay` hundredths of a second; `transparent` is its see-through index,
// or -1.
struct Frame {
  IndexedImage part;
  int left = 0;
  int top = 0;
  int delay = 0;
  int transparent = -1;
};

class Writer {
 public:
  // Appends the file's start to `out`: a screen of width x height, its
  // palette (0xRRGGBB, 1 to 256 colours) and the endless loop.
  void Begin(int width, int height, const std::vector<std::uint32_t>& palette, std::vector<std::uint8_t>& out);
  // Appends one frame.
  void Add(const Frame& frame, std::vector<std::uint8_t>& out);
  // Appends the file's end.
  static void End(std::vector<std::uint8_t>& out);

 private:
  LzwCoder coder_;
  int minCodeSize_ = 2;
};

}  // namespace gif
