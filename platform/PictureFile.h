// BMP picture files: written atomically, read back with a clear error.
#pragma once

#include "Image.h"

#include <string>

namespace platform {

// The bytes of a BMP file of `picture`: 24 bits per pixel, or 1 bit when
// `monochrome` (white stays white, every other colour becomes black).
std::string EncodeBmp(const Image& picture, bool monochrome);

// Writes `picture` to `fileName` as EncodeBmp gives it.  The file appears
// whole or not at all.  Throws std::runtime_error naming the file and the
// reason when it cannot be written.
void SaveBmp(const std::string& fileName, const Image& picture, bool monochrome);

// Reads a BMP file (the window system decodes it); every pixel comes back
// opaque.  Throws std::runtime_error naming the file when it is not a
// readable BMP picture.
Image LoadBmp(const std::string& fileName);

}  // namespace platform
