// Text measuring and drawing for the canvas: the canvas font resolved to a
// QFont without anti-aliasing, with its metrics kept while the font stays.
#pragma once

#include "Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>

#include <memory>
#include <optional>
#include <string>

namespace platform {

class TextRenderer {
 public:
  TextSize extent(const FontSpec& spec, const std::string& text);
  // Draws the glyphs of `text` with the cell's top-left corner at (x, y);
  // returns the area the glyphs may have touched.
  QRect draw(QImage& image, int x, int y, const FontSpec& spec, DeviceColor color,
             const std::string& text);

  // The QFont the canvas uses for a font spec.
  static QFont MakeFont(const FontSpec& spec);

 private:
  void select(const FontSpec& spec);

  std::optional<FontSpec> current_;
  QFont font_;
  std::unique_ptr<QFontMetrics> metrics_;
};

}  // namespace platform
