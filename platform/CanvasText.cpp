// Text on the canvas: metrics and glyph drawing through QPainter, with
// anti-aliasing off so that text pixels are exactly the font colour.
#include "TextRenderer.h"

#include "FontFaces.h"

#include <QPainter>

#include <algorithm>

namespace platform {

QFont TextRenderer::MakeFont(const FontSpec& spec) {
  QFont font(ResolveFontFamily(spec.face));
  font.setPixelSize(std::max(spec.pixelHeight, 1));
  font.setBold(spec.bold);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  return font;
}

void TextRenderer::select(const FontSpec& spec) {
  if (current_ && *current_ == spec) return;
  font_ = MakeFont(spec);
  metrics_ = std::make_unique<QFontMetrics>(font_);
  current_ = spec;
}

TextSize TextRenderer::extent(const FontSpec& spec, const std::string& text) {
  select(spec);
  const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  return {metrics_->horizontalAdvance(s), metrics_->height()};
}

QRect TextRenderer::draw(QImage& image, int x, int y, const FontSpec& spec, DeviceColor color,
                         const std::string& text) {
  select(spec);
  const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font_);
  painter.setPen(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
  painter.drawText(QPoint(x, y + metrics_->ascent()), s);
  painter.end();
  // Glyphs may overhang their cell a little (italic-like shapes, bold).
  const int margin = metrics_->height() / 2 + 2;
  return QRect(x - margin, y - margin, metrics_->horizontalAdvance(s) + 2 * margin,
               metrics_->height() + 2 * margin);
}

}  // namespace platform
