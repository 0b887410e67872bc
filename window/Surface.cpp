/*
 * Brings the picture into window pixels in two ways. A Surface keeps a buffer: Attach fills it
 * once, then CopyChanges takes the canvas's dirty parts and passes each through Copy, which
 * scales, clips and reorders bytes. FillWindowPart keeps nothing and works out any piece of the
 * window afresh, with the recording sign on top.
 */
#include "Surface.h"

#include "FensterGraf.h"
#include "canvas/Enlarge.h"
#include "kernel/KernGraf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace FensterGraf {

namespace {

// A picture pixel (blue in the lowest byte) as the browser's canvas takes
// it (red in the lowest byte).
constexpr canvas::Pixel ToPagePixel(canvas::Pixel p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }

}  // namespace

void Surface::Attach(canvas::Pixel* pixels, int width, int height, canvas::Canvas& canvas) {
  pixels_ = pixels;
  width_ = width;
  height_ = height;
  const canvas::Pixel white = canvas::ToPixel(canvas::kWhite);  // the margin of a scaled picture
  std::fill_n(pixels_, static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              order_ == Order::Page ? ToPagePixel(white) : white);
  // The pending parts are dropped because the whole picture is copied next; otherwise the next
  // CopyChanges would copy them again.
  canvas.takeDirty();
  Copy(canvas.image(), canvas.image().rect());
}

std::vector<canvas::Rect> Surface::CopyChanges(canvas::Canvas& canvas) {
  std::vector<canvas::Rect> shown;
  for (const canvas::Rect& part : canvas.takeDirty()) {
    const canvas::Rect r = Copy(canvas.image(), part);
    if (!r.isEmpty()) shown.push_back(r);
  }
  return shown;
}

canvas::Rect Surface::Copy(const canvas::Image& picture, const canvas::Rect& part) {
  if (pixels_ == nullptr) return {};
  const int n = ShownPixelScale();
  const canvas::Rect source = part.intersected(picture.rect());
  // Picture pixels become window pixels, cut at the window's edge: at scale 2, a 20x10 part at
  // (10,5) covers 40x20 at (20,10).
  const canvas::Rect shown =
      canvas::Rect{source.x * n, source.y * n, source.width * n, source.height * n}.intersected({0, 0, width_, height_});
  if (shown.isEmpty()) return {};
  if (n > 1) {
    canvas::EnlargeInto(picture, source, {pixels_, width_, height_, width_}, n);
    if (order_ == Order::Page) {  // enlarged in place: only the byte order is left to change
      // Swapping red and blue twice undoes it, so this relies on the pixels having just been
      // written anew in picture order.
      for (int y = shown.top(); y <= shown.bottom(); ++y) {
        canvas::Pixel* row = pixels_ + static_cast<std::ptrdiff_t>(y) * width_;
        std::transform(row + shown.left(), row + shown.right() + 1, row + shown.left(), ToPagePixel);
      }
    }
    return shown;
  }
  for (int y = shown.top(); y <= shown.bottom(); ++y) {
    const canvas::Pixel* in = picture.scanLine(y) + shown.x;
    canvas::Pixel* out = pixels_ + static_cast<std::ptrdiff_t>(y) * width_ + shown.x;
    if (order_ == Order::Page) {
      std::transform(in, in + shown.width, out, ToPagePixel);
    } else {
      std::memcpy(out, in, static_cast<std::size_t>(shown.width) * sizeof(canvas::Pixel));
    }
  }
  return shown;
}

void FillWindowPart(const canvas::Image& picture, const canvas::Rect& part, int windowWidth, canvas::Pixel* out) {
  const int n = ShownPixelScale();
  const canvas::Pixel white = canvas::ToPixel(canvas::kWhite);
  const canvas::Rect shown{0, 0, picture.width() * n, picture.height() * n};
  // `out` starts at the part's top left corner: for a part 30 wide at (100,50), window pixel
  // (102,51) is out[32].
  const auto at = [&](int x, int y) { return out + static_cast<std::ptrdiff_t>(y - part.y) * part.width + (x - part.x); };
  for (int y = part.top(); y <= part.bottom(); ++y) {
    const canvas::Rect row = canvas::Rect{part.x, y, part.width, 1}.intersected(shown);
    std::fill_n(at(part.x, y), part.width, white);
    if (row.isEmpty()) continue;
    // Division repeats rows: at scale 3, window rows 6 to 8 all read picture row 2.
    const canvas::Pixel* in = picture.scanLine(y / n);
    canvas::Pixel* to = at(row.x, y);
    if (n == 1) {
      std::memcpy(to, in + row.x, static_cast<std::size_t>(row.width) * sizeof(canvas::Pixel));
    } else {
      for (int x = row.left(); x <= row.right(); ++x) *to++ = in[x / n];
    }
  }
  if (!KernGraf::Recording()) return;
  // The sign: a red disc in a white ring, as round as whole pixels make it.
  const canvas::Rect sign = RecordingSignArea(windowWidth);
  // The sign is placed by the whole window, not by the part, so pieces drawn separately fit
  // together.
  const canvas::Rect overlap = sign.intersected(part);
  const double radius = sign.width / 2.0 - 1, cx = sign.x + sign.width / 2.0, cy = sign.y + sign.height / 2.0;
  const canvas::Pixel red = canvas::ToPixel(kRecordingSignColor);
  for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
    for (int x = overlap.left(); x <= overlap.right(); ++x) {
      // Measured from the pixel's middle. For a sign 20 wide the radius is 9: red up to 7, white
      // up to 9, and the picture stays beyond.
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= radius) *at(x, y) = d <= radius - 2 ? red : white;
    }
  }
}

// Asking also stores the new state, so each change is reported to one call only.
bool RecordingSignWatch::Changed() {
  if (KernGraf::Recording() == shown_) return false;
  shown_ = KernGraf::Recording();
  return true;
}

}  // namespace FensterGraf
