/*
 * Keeps a picture's pixels in one block from PictureMemory, which Release gives back when the
 * owning pointer lets go. The copy constructor works through assignment, and copying an area works
 * through paste, which does the clipping. Fill, assignment and comparison check for a null image
 * before they touch pixels.
 */
#include "Image.h"

#include "PictureMemory.h"

#include <algorithm>
#include <cstring>

namespace canvas {

void Image::Release::operator()(Pixel* pixels) const { ReleasePictureMemory(pixels); }

Image::Image(int width, int height, Pixel fill) {
  if (width <= 0 || height <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(Pixel);
  pixels_.reset(static_cast<Pixel*>(AllocatePictureMemory(bytes)));
  if (pixels_ == nullptr) return;
  // Set only once the memory is there, so a failed allocation leaves a null image of size 0 x 0.
  width_ = width;
  height_ = height;
  this->fill(fill);
}

Image::Image(const Image& other) : Image() { *this = other; }

Image& Image::operator=(const Image& other) {
  if (this == &other) return *this;
  if (other.isNull()) {
    *this = Image();
    return *this;
  }
  // An image of another size is replaced by a new one, which is null if memory ran out, hence the
  // test below.
  if (width_ != other.width_ || height_ != other.height_) *this = Image(other.width_, other.height_);
  if (!isNull()) {
    std::memcpy(bits(), other.bits(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * sizeof(Pixel));
  }
  return *this;
}

void Image::fill(Pixel value) {
  if (!isNull()) std::fill_n(bits(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), value);
}

Image Image::copy(const Rect& area, Pixel outside) const {
  Image part(area.width, area.height, outside);
  // With area.x = 5, column 5 of this image lands in column 0 of the part.
  if (!part.isNull()) part.paste(-area.x, -area.y, *this, rect());
  return part;
}

void Image::paste(int x, int y, const Image& picture, const Rect& source) {
  // Picture pixel (sx, sy) lands at (sx + dx, sy + dy).
  const int dx = x - source.x, dy = y - source.y;
  // The offsets above come from the unclipped source, so cutting its left or top edge does not
  // shift the rest.
  const Rect from = source.intersected(picture.rect());
  const Rect to = Rect{from.x + dx, from.y + dy, from.width, from.height}.intersected(rect());
  if (to.isEmpty()) return;
  for (int row = to.top(); row <= to.bottom(); ++row) {
    std::memcpy(scanLine(row) + to.x, picture.scanLine(row - dy) + (to.x - dx),
                static_cast<std::size_t>(to.width) * sizeof(Pixel));
  }
}

bool Image::operator==(const Image& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  if (isNull()) return true;
  return std::memcmp(bits(), other.bits(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * sizeof(Pixel)) == 0;
}

}  // namespace canvas
