// GifFrames - from pictures to GIF frames: the palette of the picture's
// colours with a see-through index after them, and the rectangle of
// indices that turns what the file shows into the next picture.
#pragma once

#include "canvas/Image.h"
#include "canvas/Types.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace gif {

// The canvas's pictures, as the frames are made from them.
using canvas::Image;
using canvas::Pixel;
using canvas::Rect;
using canvas::Region;

class Palette {
 public:
  // The distinct ones of `colors` (255 at most are kept), and after them
  // the see-through index.
  explicit Palette(const std::vector<Pixel>& colors);

  // The palette as a GIF stores it (0xRRGGBB), the see-through entry last.
  const std::vector<std::uint32_t>& rgb() const { return rgb_; }
  int transparent() const { return static_cast<int>(rgb_.size()) - 1; }
  // The index of a pixel's colour; a colour not in the palette gets the
  // nearest one's.
  std::uint8_t indexOf(Pixel pixel) const;

 private:
  std::vector<std::uint32_t> rgb_;
  std::unordered_map<std::uint32_t, std::uint8_t> index_;  // by 0xRRGGBB
  mutable std::uint32_t lastColor_ = 0xFFFFFFFFu;         // the colour looked up last, and its index
  mutable std::uint8_t lastIndex_ = 0;
};

// Makes the frames of a recording from the pictures.  It keeps the picture
// as the file shows it after its last frame, and looks for differences only
// where the picture may have changed since: the canvas knows where.
class FrameMaker {
 public:
  // Nothing shown yet: the first frame is every pixel of its rectangles.
  FrameMaker(int width, int height);

  // The frame that turns what the file shows into `picture` (of the
  // recording's size), looked for only within `mayDiffer`: `changed`
  // becomes the smallest rectangle holding every pixel that differs, and
  // `indices` its pixels by rows, those alike before and now see-through.
  // False, with both untouched, when no pixel differs.
  bool next(const Image& picture, const Region& mayDiffer, const Palette& palette, std::vector<std::uint8_t>& indices,
            Rect& changed);

 private:
  // A part of `mayDiffer` and the smallest rectangle within it where the
  // picture differs.
  struct Differing {
    Rect part;
    Rect pixels;
  };

  Image shown_;
  std::vector<Differing> differing_;  // scratch, kept to allocate nothing
};

}  // namespace gif
