// The canvas's fonts rendered by Qt: metrics from QFontMetrics, glyphs
// drawn by QPainter straight into the canvas's image.
#include "QtFont.h"

#include "canvas/FontFace.h"
#include "platform/FontFaces.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace platform {
using canvas::BlueOf;
using canvas::DeviceColor;
using canvas::FontFace;
using canvas::FontSpec;
using canvas::GreenOf;
using canvas::Image;
using canvas::RedOf;


namespace {

// The length is passed along, so a zero byte inside the text does not cut it short.
QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

class QtFontFace final : public FontFace {
 public:
  explicit QtFontFace(const FontSpec& spec) : font_(MakeQtFont(spec)), metrics_(font_) {}

  int height() const override { return metrics_.height(); }
  bool fixedPitch() const override { return QFontInfo(font_).fixedPitch(); }
  // A code point above U+FFFF becomes two UTF-16 units here, yet is still measured as one
  // character.
  int advance(char32_t c) override { return metrics_.horizontalAdvance(QString::fromUcs4(&c, 1)); }
  int width(const std::string& text) override { return metrics_.horizontalAdvance(Utf8(text)); }

  void draw(const std::string& text, Image& image, int x, int y, DeviceColor color) override {
    if (image.isNull()) return;
    // A QImage over the image's own pixels: Qt draws in place.
    QImage view(reinterpret_cast<uchar*>(image.bits()), image.width(), image.height(),
                static_cast<qsizetype>(image.width()) * 4, QImage::Format_ARGB32_Premultiplied);
    // Declared after the view, the painter is destroyed first and so ends its work while the view
    // still exists.
    QPainter painter(&view);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font_);
    // Three channels give an opaque colour, so its premultiplied form equals the plain one.
    painter.setPen(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    // Qt places text by its baseline, while y is the top of the line: with y 100 and an ascent of
    // 12 the baseline is at 112.
    painter.drawText(QPoint(x, y + metrics_.ascent()), Utf8(text));
  }

 private:
  // Must stay declared before metrics_, which is initialised from it.
  QFont font_;
  QFontMetrics metrics_;
};

}  // namespace

QFont MakeQtFont(const FontSpec& spec) {
  QFont font(QString::fromLatin1(ResolveFontFamily(spec.face).c_str()));
  // Qt refuses a pixel size of zero or less, so a height of 0 or -3 becomes 1.
  font.setPixelSize(std::max(spec.pixelHeight, 1));
  font.setBold(spec.bold);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  return font;
}

}  // namespace platform

namespace canvas {

// The caller owns the face, which keeps its own font and no reference to the spec.
std::unique_ptr<FontFace> FontFace::Open(const FontSpec& spec) { return std::make_unique<platform::QtFontFace>(spec); }

}  // namespace canvas
