// Canvas core: the image, its client area, rectangles, pixels, pictures and
// the record of changed areas.  Shapes live in CanvasShapes.cpp, text in
// CanvasText.cpp.
#include "Canvas.h"

#include "TextRenderer.h"

#include <QPainter>

#include <algorithm>

namespace platform {

namespace {

// QImage's RGB32 pixel (0xffRRGGBB) from a device colour, and back.
QRgb ToRgb(DeviceColor c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }
DeviceColor FromRgb(QRgb rgb) { return MakeDeviceColor(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

}  // namespace

// At least one pixel each way, so that the image is never a null one. All of it starts as changed.
Canvas::Canvas(int width, int height, DeviceColor background)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32),
      background_(background),
      clientWidth_(std::max(width, 1)),
      clientHeight_(std::max(height, 1)),
      text_(new TextRenderer) {
  image_.fill(ToRgb(background_));
  markDirty(image_.rect());
}

// The canvas owns the renderer through a plain pointer.
Canvas::~Canvas() { delete text_; }

// The image only grows. After the client area shrinks, the pixels outside it stay and can still be
// drawn on.
void Canvas::setClientSize(int width, int height) {
  clientWidth_ = std::max(width, 1);
  clientHeight_ = std::max(height, 1);
  ensureSize(clientWidth_, clientHeight_);
}

void Canvas::ensureSize(int width, int height) {
  if (width <= image_.width() && height <= image_.height()) return;
  // Each side keeps the larger value: a 100 x 50 image asked for 80 x 60 becomes 100 x 60.
  QImage grown(std::max(width, image_.width()), std::max(height, image_.height()),
               QImage::Format_RGB32);
  grown.fill(ToRgb(background_));
  QPainter painter(&grown);
  painter.drawImage(0, 0, image_);
  // The painter must let go of the new image before it is moved away.
  painter.end();
  image_ = std::move(grown);
  markDirty(image_.rect());
}

void Canvas::markDirty(const QRect& rect) {
  const QRect clipped = rect.intersected(image_.rect());
  if (!clipped.isEmpty()) dirty_ += clipped;
}

// Swapping with an empty region hands each recorded change out once and starts a new record.
QRegion Canvas::takeDirty() {
  QRegion taken;
  std::swap(taken, dirty_);
  return taken;
}

// Both ends are inclusive. Neither this nor plot records the change, so the caller must call
// markDirty.
void Canvas::spanWith(int y, int x0, int x1, DeviceColor color) {
  if (y < 0 || y >= image_.height()) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, image_.width() - 1);
  if (x0 > x1) return;
  auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
  std::fill(line + x0, line + x1 + 1, ToRgb(color));
}

void Canvas::plot(int x, int y, DeviceColor color) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToRgb(color);
}

void Canvas::fillRect(int left, int top, int right, int bottom) {
  fillRectWith(left, top, right, bottom, brushColor);
}

// Right and bottom are exclusive: 10 to 20 fills columns 10 to 19. Corners given in reverse are
// swapped first.
void Canvas::fillRectWith(int left, int top, int right, int bottom, DeviceColor color) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int y0 = std::max(top, 0);
  const int y1 = std::min(bottom, image_.height());
  for (int y = y0; y < y1; ++y) spanWith(y, left, right - 1, color);
  // A QRect built from two points includes both, hence the - 1 on the exclusive edges.
  if (y0 < y1) markDirty(QRect(QPoint(std::max(left, 0), y0), QPoint(std::min(right, image_.width()) - 1, y1 - 1)));
}

void Canvas::setPixel(int x, int y, DeviceColor color) {
  plot(x, y, color);
  markDirty(QRect(x, y, 1, 1));
}

DeviceColor Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return kBlack;
  return FromRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void Canvas::drawImage(int x, int y, const QImage& picture) {
  QPainter painter(&image_);
  // Source mode replaces the pixels instead of blending the picture over them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(x, y, picture);
  painter.end();
  markDirty(QRect(x, y, picture.width(), picture.height()));
}

// Here right and bottom are inclusive, unlike in fillRect: 0, 0, 9, 9 copies 10 x 10 pixels. Parts
// outside the image come out black.
QImage Canvas::copyRect(int left, int top, int right, int bottom) const {
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  if (w <= 0 || h <= 0) return {};
  QImage copy(w, h, QImage::Format_RGB32);
  if (copy.isNull()) return {};
  copy.fill(qRgb(0, 0, 0));
  const QRect source = QRect(left, top, w, h).intersected(image_.rect());
  if (source.isEmpty()) return copy;
  QPainter painter(&copy);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // The clipped source is shifted by what was cut off: with left = -5 it starts at column 0 of the
  // image and lands in column 5 of the copy.
  painter.drawImage(source.topLeft() - QPoint(left, top), image_, source);
  painter.end();
  return copy;
}

TextSize Canvas::textExtent(const std::string& text) const { return text_->extent(font, text); }

void Canvas::textOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  const TextSize size = text_->extent(font, text);
  if (brushStyle == BrushStyle::Solid) {
    // The box must be filled before the glyphs, or it would cover them. It records its own change,
    // while the area draw reports is recorded separately below.
    fillRectWith(x, y, x + size.width, y + size.height, brushColor);
  }
  const QRect touched = text_->draw(image_, x, y, font, fontColor, text);
  markDirty(touched);
}

}  // namespace platform
