// Image: a plain picture in memory, 32 bits a pixel as 0xAARRGGBB (blue in
// the lowest byte: the byte order of a 32-bit device-independent bitmap and
// of the window systems' own images).  Rows lie one after the other without
// gaps; a large picture's pixels lie in large memory pages where the system
// has them.
#pragma once

#include "Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace canvas {

using Pixel = std::uint32_t;

// The pixel of a device colour, opaque, and the device colour of a pixel.
constexpr Pixel ToPixel(DeviceColor c) {
  return 0xFF000000u | (static_cast<Pixel>(RedOf(c)) << 16) | (static_cast<Pixel>(GreenOf(c)) << 8) |
         static_cast<Pixel>(BlueOf(c));
}
constexpr DeviceColor FromPixel(Pixel p) {
  return MakeDeviceColor(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                         static_cast<int>(p & 0xFF));
}
constexpr int AlphaOf(Pixel p) { return static_cast<int>(p >> 24); }

class Image {
 public:
  Image() = default;
  // An image of the given size with every pixel `fill`; a null image when
  // the size is not positive or memory runs out.
  Image(int width, int height, Pixel fill = 0);
  Image(const Image& other);
  Image& operator=(const Image& other);
  Image(Image&&) noexcept = default;
  Image& operator=(Image&&) noexcept = default;

  bool isNull() const { return pixels_ == nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  Rect rect() const { return {0, 0, width_, height_}; }

  Pixel* scanLine(int y) { return pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_; }
  const Pixel* scanLine(int y) const { return pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_; }
  Pixel* bits() { return pixels_.get(); }
  const Pixel* bits() const { return pixels_.get(); }

  // The pixel at (x, y), which must lie in the image.
  Pixel pixel(int x, int y) const { return scanLine(y)[x]; }
  void setPixel(int x, int y, Pixel value) { scanLine(y)[x] = value; }
  void fill(Pixel value);

  // A copy of the image, or of the part of it within `area`; what of `area`
  // lies outside the image comes out as `outside`.
  Image copy() const { return *this; }
  Image copy(const Rect& area, Pixel outside) const;
  // Copies `source` (a rectangle of `picture`) with its top-left corner to
  // (x, y), clipped to this image.
  void paste(int x, int y, const Image& picture, const Rect& source);

  // Same size and the same pixels.
  bool operator==(const Image& other) const;

 private:
  struct Release {
    void operator()(Pixel* pixels) const;
  };
  std::unique_ptr<Pixel[], Release> pixels_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace canvas
