/*
 * Works out what has to be drawn over the picture the file already shows to turn it into the next
 * one, as palette indices. Each picture is compared with a kept copy of the shown one, first by
 * rows to find the bounds, then by pixels to fill the indices. The copy is brought up to date
 * along the way, so pictures must come in recording order and each region must cover every change
 * since the call before.
 */
#include "GifFrames.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace gif {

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
    // Stops at 255 colours so that the see-through entry still gets an index that fits a byte.
    if (rgb_.size() == 255) break;
    // A repeated colour fails to emplace and adds nothing, so each index stays the position of its
    // colour in rgb_.
    if (index_.emplace(RgbOf(pixel), static_cast<std::uint8_t>(rgb_.size())).second) rgb_.push_back(RgbOf(pixel));
  }
  rgb_.push_back(0xFFFFFFu);  // the see-through entry: never shown, white for the readers that ignore it
}

std::uint8_t Palette::indexOf(Pixel pixel) const {
  const std::uint32_t color = RgbOf(pixel);
  // The initial lastColor_ has its top byte set, which no masked colour has, so the first lookup
  // can't match it by mistake.
  if (color == lastColor_) return lastIndex_;
  std::uint8_t index = 0;
  if (auto found = index_.find(color); found != index_.end()) {
    index = found->second;
  } else {
    int best = std::numeric_limits<int>::max();
    // Leaves out the last entry, or a near-white colour could turn see-through.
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

FrameMaker::FrameMaker(int width, int height) : shown_(width, height, 0) {}  // no opaque pixel is 0

bool FrameMaker::next(const Image& picture, const Region& mayDiffer, const Palette& palette,
                      std::vector<std::uint8_t>& indices, Rect& changed) {
  if (picture.width() != shown_.width() || picture.height() != shown_.height()) return false;
  // Where each part differs, compared row by row.
  differing_.clear();
  Rect all;
  for (const Rect& area : mayDiffer) {
    const Rect part = area.intersected(picture.rect());
    if (part.isEmpty()) continue;
    // The bounds start inside out, so the first differing row sets them through min and max.
    int left = part.right() + 1, right = part.left() - 1, top = -1, bottom = -1;
    const std::size_t rowBytes = static_cast<std::size_t>(part.width) * sizeof(Pixel);
    for (int y = part.top(); y <= part.bottom(); ++y) {
      const Pixel* a = shown_.scanLine(y) + part.x;
      const Pixel* b = picture.scanLine(y) + part.x;
      if (std::memcmp(a, b, rowBytes) == 0) continue;
      // memcmp found a difference in this row, so both scans stop within it without a bounds
      // check.
      int first = 0;
      while (a[first] == b[first]) ++first;
      int last = part.width - 1;
      while (a[last] == b[last]) --last;
      left = std::min(left, part.x + first);
      right = std::max(right, part.x + last);
      if (top < 0) top = y;
      bottom = y;
    }
    if (top < 0) continue;
    const Rect pixels = Rect::FromCorners(left, top, right, bottom);
    differing_.push_back({part, pixels});
    all = all.united(pixels);
  }
  if (all.isEmpty()) return false;
  // Everything see-through, then the differing parts' pixels; the file now
  // shows the picture there.
  changed = all;
  const auto seeThrough = static_cast<std::uint8_t>(palette.transparent());
  indices.assign(static_cast<std::size_t>(all.width) * static_cast<std::size_t>(all.height), seeThrough);
  for (const Differing& d : differing_) {
    const Rect& r = d.pixels;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      Pixel* a = shown_.scanLine(y) + r.x;
      const Pixel* b = picture.scanLine(y) + r.x;
      // With `all` at (10, 5) and 20 wide, the pixel (12, 7) lies at 2 * 20 + 2 = 42.
      std::uint8_t* out = indices.data() + static_cast<std::size_t>(y - all.y) * all.width + (r.x - all.x);
      for (int x = 0; x < r.width;) {
        while (x < r.width && a[x] == b[x]) ++x;
        for (; x < r.width && a[x] != b[x]; ++x) out[x] = palette.indexOf(b[x]);
      }
      // Where parts overlap, the later one now finds these pixels alike and leaves their indices
      // as written.
      std::memcpy(a, b, static_cast<std::size_t>(r.width) * sizeof(Pixel));
    }
  }
  return true;
}

}  // namespace gif
