// FontFace: a font as the window system renders it, the one part of text
// that differs between platforms.  Each backend opens its fonts and draws
// their glyphs into a plain image; the canvas does the rest.
#pragma once

#include "Canvas.h"
#include "Image.h"

#include <memory>
#include <string>

namespace canvas {

class FontFace {
 public:
  virtual ~FontFace() = default;

  // The window system's font for a spec (face name, pixel height, weight).
  static std::unique_ptr<FontFace> Open(const FontSpec& spec);

  // Height of a line of text in pixels.
  virtual int height() const = 0;
  // True when every character has the same advance.
  virtual bool fixedPitch() const = 0;
  // How far one character moves the pen.
  virtual int advance(char32_t c) = 0;
  // Width of a text (well-formed UTF-8), as drawn whole.
  virtual int width(const std::string& text) = 0;
  // Draws a text without anti-aliasing, its top-left corner at (x, y): every
  // pixel its glyphs cover becomes `color` with alpha 255, the rest stays.
  virtual void draw(const std::string& text, Image& image, int x, int y, DeviceColor color) = 0;
};

}  // namespace canvas
