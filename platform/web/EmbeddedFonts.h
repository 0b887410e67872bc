// The fonts built into the page: the families the program's faces stand for
// (platform/FontFaces.h), cut down by the build to the characters the canvas
// draws, Latin-1.
#pragma once

#include <cstddef>

namespace platform {

struct EmbeddedFont {
  const char* family;  // "Liberation Mono"
  bool bold;
  const unsigned char* bytes;  // a TrueType file
  std::size_t size;
};

extern const EmbeddedFont kEmbeddedFonts[];
extern const std::size_t kEmbeddedFontCount;

}  // namespace platform
