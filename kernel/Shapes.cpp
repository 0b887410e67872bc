// Shapes and fills: clearing, the client size, lines, the fill state,
// filled bars and polygons.  (Ellipses live in ModulGraf.)
#include "KernGraf.h"

#include "canvas/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace KernGraf {

namespace {

// floor(n / d) for d > 0, and the remainder that goes with it.
void FloorDivide(std::int64_t n, std::int64_t d, std::int64_t& quotient, std::int64_t& remainder) {
  quotient = n / d;
  remainder = n % d;
  if (remainder < 0) {
    remainder += d;
    --quotient;
  }
}

// n / d rounded to nearest, an exact half to the even neighbour (d > 0).
std::int64_t DivideHalfEven(std::int64_t n, std::int64_t d) {
  std::int64_t q, r;
  FloorDivide(n, d, q, r);
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
  return q;
}

}  // namespace

void ClearScreen() {
  StatusText.clear();
  TextsSinceClear.clear();
  if (DrawCanvas == nullptr) return;
  // The screen size captured at window creation, not the client size.
  DrawCanvas->fillRectWith(0, 0, ScreenWidth, ScreenHeight, DrawCanvas->background());
}

int MaxX() { return DrawCanvas != nullptr ? DrawCanvas->clientWidth() - 1 : ScreenWidth - 1; }

int MaxY() { return DrawCanvas != nullptr ? DrawCanvas->clientHeight() - 1 : ScreenHeight - 1; }

void DrawLine(int X1, int Y1, int X2, int Y2, int Color) {
  if (DrawCanvas == nullptr) return;
  DrawCanvas->penColor = ColorTable[Color];
  DrawCanvas->polyline(X1, Y1, X2, Y2);
}

void SetFill(int Intensity, int Color, int Border) {
  // t = Intensity * 1.15 rounded half-even, at most 255; exact as 23/20.
  const std::int64_t t = std::min<std::int64_t>(DivideHalfEven(std::int64_t{Intensity} * 23, 20), 255);
  const DeviceColor c = ColorTable[Color];
  auto scale = [t](int component) { return static_cast<int>(DivideHalfEven(component * t, 255)); };
  FillColorValue = canvas::MakeDeviceColor(scale(canvas::RedOf(c)), scale(canvas::GreenOf(c)),
                                             scale(canvas::BlueOf(c)));
  if (DrawCanvas != nullptr) DrawCanvas->brushColor = FillColorValue;
  FillBorderStyle = Color == Border ? BorderStyle::Clear : BorderStyle::Solid;
  BorderColor = Border;
}

namespace {

canvas::PenStyle ToPenStyle(BorderStyle style) {
  return style == BorderStyle::Solid ? canvas::PenStyle::Solid : canvas::PenStyle::Clear;
}

}  // namespace

void FillBar(int X, int Y, int Width, int Height) {
  if (DrawCanvas == nullptr) return;
  canvas::Canvas& canvas = *DrawCanvas;
  const canvas::PenStyle savedPen = canvas.penStyle;
  const DeviceColor savedBrush = canvas.brushColor;
  canvas.penStyle = ToPenStyle(FillBorderStyle);
  canvas.brushColor = FillColorValue;
  canvas.fillRect(X, Y, X + Width, Y + Height);
  canvas.penStyle = canvas::PenStyle::Solid;
  if (FillBorderStyle == BorderStyle::Solid) {
    DrawLine(X, Y, X + Width, Y, BorderColor);
    DrawLine(X + Width, Y, X + Width, Y + Height, BorderColor);
    DrawLine(X + Width, Y + Height, X, Y + Height, BorderColor);
    DrawLine(X, Y + Height, X, Y, BorderColor);
  }
  canvas.penStyle = savedPen;
  canvas.brushColor = savedBrush;
}

void FillPolygon(int Count, const Point* Points) {
  if (DrawCanvas == nullptr || Points == nullptr || Count <= 0) return;
  canvas::Canvas& canvas = *DrawCanvas;
  const DeviceColor savedBrush = canvas.brushColor;
  const canvas::PenStyle savedPen = canvas.penStyle;
  canvas.brushColor = FillColorValue;
  canvas.penStyle = ToPenStyle(FillBorderStyle);
  canvas.polygon(Points, Count);  // outline, if any, in the current pen colour
  canvas.brushColor = savedBrush;
  canvas.penStyle = savedPen;
}

}  // namespace KernGraf
