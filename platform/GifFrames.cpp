/*
 * Reduces pictures to palette indices for GIF frames. A Palette gathers the distinct colours and
 * keeps its last index for see-through pixels. Difference then goes over two pictures twice, first
 * to find the rectangle that changed and then to fill it, asking the palette for an index only
 * where pixels differ. Colours are looked up by their lower 24 bits, while the pictures are
 * compared by whole pixels.
 */
#include "GifFrames.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform::gif {

namespace {

std::uint32_t RgbOf(Pixel pixel) { return pixel & 0xFFFFFFu; }

int DistanceSquared(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

}  // namespace

Palette::Palette(const std::vector<Pixel>& colors) {
  for (Pixel pixel : colors) {
    // Stopping at 255 colours leaves index 255, the last that fits in a byte, for the see-through
    // entry.
    if (rgb_.size() == 255) break;
    // emplace fails for a colour seen before, so indices match positions in rgb_: red, blue, red
    // give 0 and 1, and the see-through index becomes 2.
    if (index_.emplace(RgbOf(pixel), static_cast<std::uint8_t>(rgb_.size())).second) rgb_.push_back(RgbOf(pixel));
  }
  rgb_.push_back(0xFFFFFFu);  // the see-through entry: never shown, white for the readers that ignore it
}

std::uint8_t Palette::indexOf(Pixel pixel) const {
  const std::uint32_t color = RgbOf(pixel);
  // lastColor_ starts with its top byte set, which no masked colour has, so the first lookup
  // cannot match it by chance.
  if (color == lastColor_) return lastIndex_;
  std::uint8_t index = 0;
  if (auto found = index_.find(color); found != index_.end()) {
    index = found->second;
  } else {
    int best = std::numeric_limits<int>::max();
    // The bound leaves out the last entry, so this search does not pick the see-through index; at
    // equal distances the lower index stays.
    for (std::size_t i = 0; i + 1 < rgb_.size(); ++i) {
      const int distance = DistanceSquared(color, rgb_[i]);
      if (distance < best) {
        best = distance;
        index = static_cast<std::uint8_t>(i);
      }
    }
  }
  lastColor_ = color;
  lastIndex_ = index;
  return index;
}

bool Difference(const Image& before, const Image& after, Rect area, const Palette& palette,
                std::vector<std::uint8_t>& indices, Rect& changed) {
  if (before.width() != after.width() || before.height() != after.height()) return false;
  area = area.intersected(after.rect());
  if (area.isEmpty()) return false;
  // The rows and columns where the pictures differ.
  int left = area.right() + 1, right = area.left() - 1, top = -1, bottom = -1;
  const std::size_t rowBytes = static_cast<std::size_t>(area.width) * sizeof(Pixel);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const Pixel* a = before.scanLine(y) + area.x;
    const Pixel* b = after.scanLine(y) + area.x;
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    // memcmp has found a difference in this row, so both loops stop inside it without a bounds
    // test.
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = area.width - 1;
    while (a[last] == b[last]) --last;
    left = std::min(left, area.x + first);
    right = std::max(right, area.x + last);
    if (top < 0) top = y;
    bottom = y;
  }
  if (top < 0) return false;
  changed = Rect::FromCorners(left, top, right, bottom);
  indices.resize(static_cast<std::size_t>(changed.width) * static_cast<std::size_t>(changed.height));
  const auto seeThrough = static_cast<std::uint8_t>(palette.transparent());
  std::uint8_t* out = indices.data();
  for (int y = changed.top(); y <= changed.bottom(); ++y) {
    const Pixel* a = before.scanLine(y) + changed.x;
    const Pixel* b = after.scanLine(y) + changed.x;
    // Alike and differing pixels come in runs: the alike ones are filled
    // a run at a time, only the others are looked up.
    for (int x = 0; x < changed.width;) {
      const int alike = x;
      while (x < changed.width && a[x] == b[x]) ++x;
      std::memset(out + alike, seeThrough, static_cast<std::size_t>(x - alike));
      for (; x < changed.width && a[x] != b[x]; ++x) out[x] = palette.indexOf(b[x]);
    }
    out += changed.width;
  }
  return true;
}

}  // namespace platform::gif
