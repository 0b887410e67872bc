/*
 * Fits the shown top-left part of a picture into an image of fixed size, centred on white with its
 * proportions kept. A new shown size redoes the whole image; otherwise only the places where the
 * changed areas land are resampled. The caller's region goes in as picture coordinates and comes
 * back as coordinates of the returned image.
 */
#include "PictureFit.h"

#include <algorithm>

namespace gif {

using canvas::Image;
using canvas::Pixel;
using canvas::Rect;
using canvas::Region;

namespace {

constexpr Pixel kWhite = 0xFFFFFFFFu;

// The darker of two pixels: a line one pixel wide survives the scaling.
Pixel Darker(Pixel a, Pixel b) {
  // Adds up the three low bytes and ignores the top one; on a tie the first pixel stays.
  const auto sum = [](Pixel p) { return (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF); };
  return sum(b) < sum(a) ? b : a;
}

}  // namespace

PictureFit::PictureFit(int width, int height) : width_(width), height_(height), fitted_(width, height, kWhite) {}

const Image& PictureFit::fit(const Image& image, int shownWidth, int shownHeight, Region& changed) {
  shownWidth = std::min(shownWidth, image.width());
  shownHeight = std::min(shownHeight, image.height());
  // Nothing to scale: the caller's own image goes back and `changed` holds as it is. fitted_
  // misses this picture, which is why the remembered size is dropped.
  if (shownWidth == width_ && shownHeight == height_ && image.width() == width_ && image.height() == height_) {
    shownWidth_ = 0;  // the next other size is fitted whole
    return image;
  }
  if (shownWidth != shownWidth_ || shownHeight != shownHeight_) {
    shownWidth_ = shownWidth;
    shownHeight_ = shownHeight;
    // Scaled by width_ / shownWidth or height_ / shownHeight, the smaller,
    // and never enlarged.
    int w = shownWidth, h = shownHeight;
    // Compares the two ratios by cross-multiplying, in 64 bits against overflow. For 1600 x 900
    // into 800 x 600, 960000 >= 720000, so the width decides: w = 800, h = 900 * 800 / 1600 = 450.
    if (static_cast<long long>(shownWidth) * height_ >= static_cast<long long>(shownHeight) * width_) {
      if (shownWidth > width_) w = width_, h = static_cast<int>(static_cast<long long>(shownHeight) * width_ / shownWidth);
    } else if (shownHeight > height_) {
      h = height_, w = static_cast<int>(static_cast<long long>(shownWidth) * height_ / shownHeight);
    }
    // The 800 x 450 picture lands at (0, 75). A side that rounds down to 0 is raised to 1, as
    // Landing and Resample need: Resample divides by it.
    placed_ = {(width_ - w) / 2, (height_ - h) / 2, std::max(w, 1), std::max(h, 1)};
    fitted_.fill(kWhite);
    changed = {fitted_.rect()};
    if (shownWidth > 0 && shownHeight > 0) Resample(image, placed_);
    return fitted_;
  }
  Region landed;
  // Pixels outside these areas stay from earlier calls, so `changed` must cover everything that
  // differs since the last fit.
  for (const Rect& area : changed) {
    const Rect part = Landing(area.intersected({0, 0, shownWidth_, shownHeight_}));
    if (part.isEmpty()) continue;
    Resample(image, part);
    landed.push_back(part);
  }
  changed = std::move(landed);
  return fitted_;
}

// Gives the fitted rectangle that a shown one can affect, kept within placed_. With 1600 columns
// shown on 800, columns 100 to 101 give 50 - 1 = 49 to 51 + 1 = 52.
Rect PictureFit::Landing(const Rect& shown) const {
  if (shown.isEmpty()) return {};
  // Fitted column x takes the shown columns from x * shownWidth / w to
  // (x + 1) * shownWidth / w, and likewise each row; a column more on
  // either side makes up for the rounding.
  const auto scaled = [](int at, int size, int placed) { return static_cast<int>(static_cast<long long>(at) * placed / size); };
  const int left = std::max(scaled(shown.left(), shownWidth_, placed_.width) - 1, 0);
  const int top = std::max(scaled(shown.top(), shownHeight_, placed_.height) - 1, 0);
  const int right = std::min(scaled(shown.right() + 1, shownWidth_, placed_.width) + 1, placed_.width - 1);
  const int bottom = std::min(scaled(shown.bottom() + 1, shownHeight_, placed_.height) + 1, placed_.height - 1);
  return Rect::FromCorners(placed_.x + left, placed_.y + top, placed_.x + right, placed_.y + bottom);
}

// Gives each fitted pixel the darkest pixel of its source box. The shown size and placed_ must be
// set before, and `area` must lie within placed_.
void PictureFit::Resample(const Image& image, const Rect& area) {
  const auto from = [](int at, int size, int placed) { return static_cast<int>(static_cast<long long>(at) * size / placed); };
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const int row = y - placed_.y;
    const int top = from(row, shownHeight_, placed_.height);
    // One box ends where the next begins, so no source row is skipped. With 1000 rows on 800, row
    // 0 takes source row 0 alone, and row 3 takes rows 3 and 4.
    const int bottom = std::max(top + 1, from(row + 1, shownHeight_, placed_.height));
    Pixel* out = fitted_.scanLine(y);
    for (int x = area.left(); x <= area.right(); ++x) {
      const int column = x - placed_.x;
      const int left = from(column, shownWidth_, placed_.width);
      const int right = std::max(left + 1, from(column + 1, shownWidth_, placed_.width));
      Pixel pixel = image.pixel(left, top);
      for (int sy = top; sy < bottom; ++sy) {
        const Pixel* in = image.scanLine(sy);
        for (int sx = left; sx < right; ++sx) pixel = Darker(pixel, in[sx]);
      }
      out[x] = pixel;
    }
  }
}

}  // namespace gif
