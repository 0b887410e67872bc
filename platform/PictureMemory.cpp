/*
 * Allocates a picture's pixels in whole 2 MiB blocks on Linux once they fill at least one, and
 * leaves smaller pictures and other systems to QImage.
 */
#include "PictureMemory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {

#if defined(__linux__)
constexpr std::size_t kLargePage = std::size_t{2} << 20;

void ReleasePixels(void* pixels) { std::free(pixels); }
#endif

}  // namespace

QImage MakePictureImage(int width, int height, QImage::Format format) {
#if defined(__linux__)
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16
  // bytes.
  const qsizetype bytesPerLine = ((static_cast<qsizetype>(width) * depth + 31) / 32) * 4;
  const auto bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
  if (bytes >= kLargePage) {
    void* pixels = nullptr;
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    if (posix_memalign(&pixels, kLargePage, rounded) != 0) return {};
    ::madvise(pixels, rounded, MADV_HUGEPAGE);  // a hint: small pages still work
    // QImage does not copy the buffer; ReleasePixels frees it when the last image sharing it goes.
    return QImage(static_cast<uchar*>(pixels), width, height, bytesPerLine, format, ReleasePixels, pixels);
  }
#endif
  return QImage(width, height, format);
}

}  // namespace platform
