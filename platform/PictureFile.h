// BMP picture files: written atomically, read back with a clear error.
#pragma once

#include "canvas/Bmp.h"
#include "canvas/Image.h"

#include <string>

namespace platform {
using canvas::Image;


// Writes `picture` to `fileName` as EncodeBmp gives it.  The file appears
// whole or not at all.  Throws std::runtime_error naming the file and the
// reason when it cannot be written.
void SaveBmp(const std::string& fileName, const Image& picture, bool monochrome);

// Reads a BMP file (the window system decodes it); every pixel comes back
// opaque.  Throws std::runtime_error naming the file when it is not a
// readable BMP picture.
Image LoadBmp(const std::string& fileName);

}  // namespace platform
