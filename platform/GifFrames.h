// GifFrames - from pictures to GIF frames: the palette of the picture's
// colours with a see-through index after them, and the rectangle of
// indices that turns one picture into the next.
#pragma once

#include "Image.h"
#include "Types.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::gif {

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

// The frame that turns `before` into `after` (two pictures of one size),
// looked for only within `area`, where they may differ: `changed` becomes
// the smallest rectangle holding every pixel that differs, and `indices`
// its pixels by rows, those alike in both pictures see-through.  False,
// with both untouched, when no pixel differs.
bool Difference(const Image& before, const Image& after, Rect area, const Palette& palette,
                std::vector<std::uint8_t>& indices, Rect& changed);

}  // namespace platform::gif
