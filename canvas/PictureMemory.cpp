/*
 * Takes large blocks aligned to 2 MiB on Linux and all others from malloc; both kinds go back
 * through free.
 */
#include "PictureMemory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace canvas {

void* AllocatePictureMemory(std::size_t bytes) {
#if defined(__linux__)
  constexpr std::size_t kLargePage = std::size_t{2} << 20;
  if (bytes >= kLargePage) {
    void* pixels = nullptr;
    // Rounded up to whole large pages: 3 MiB becomes 4 MiB.
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    if (posix_memalign(&pixels, kLargePage, rounded) != 0) return nullptr;
    ::madvise(pixels, rounded, MADV_HUGEPAGE);  // a hint: small pages still work
    return pixels;
  }
#endif
  // malloc(0) may return null, which callers would take for failure.
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void ReleasePictureMemory(void* pixels) { std::free(pixels); }

}  // namespace canvas
