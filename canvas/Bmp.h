// BMP encoding of a picture, the same on every platform.
#pragma once

#include "Image.h"

#include <string>

namespace canvas {

// The bytes of a BMP file of `picture`: 24 bits per pixel, or 1 bit when
// `monochrome` (white stays white, every other colour becomes black).
std::string EncodeBmp(const Image& picture, bool monochrome);

}  // namespace canvas
