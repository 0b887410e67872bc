// BMP picture files: written atomically, read back with a clear error.
#pragma once

#include <QImage>

#include <string>

namespace platform {

// Writes `picture` to `fileName` as a BMP file: 24 bits per pixel, or 1 bit
// when `monochrome` (white stays white, every other colour becomes black).
// The file appears whole or not at all: it is written beside the target and
// then renamed over it.  Throws std::runtime_error naming the file and the
// reason when it cannot be written.
void SaveBmp(const std::string& fileName, const QImage& picture, bool monochrome);

// Reads a BMP file; throws std::runtime_error naming the file when it is not
// a readable BMP picture.
QImage LoadBmp(const std::string& fileName);

}  // namespace platform
