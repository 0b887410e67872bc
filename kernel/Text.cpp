// Text output: number formatting, alignment, background, fonts and the text
// cursor for writing pages line by line.
#include "KernGraf.h"

#include "Rounding.h"
#include "canvas/Canvas.h"
#include "platform/FontFaces.h"
#include "languages/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace KernGraf {

namespace {

// Widths and decimals beyond these are no sensible format; they are held here
// so that a stray format cannot ask for a huge text.
constexpr int kMaxFieldWidth = 255;

// A text already as wide as asked comes back whole, never cut.
std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

// The first pass only measures, the second writes. A failed measurement counts as length 0 and
// gives an empty text. The one extra byte allowed in the second pass is the string's own closing
// zero.
std::string Printf(const char* format, int decimals, double value) {
  const int needed = std::snprintf(nullptr, 0, format, decimals, value);
  std::string text(static_cast<std::size_t>(std::max(needed, 0)), '\0');
  std::snprintf(text.data(), text.size() + 1, format, decimals, value);
  return text;
}

}  // namespace

// Format is read as width.decimals: 8.2 gives width 8 and, as (8.2 - 8) * 10 is only nearly 2,
// rounding to get 2 decimals. The field is then 8 + 2 + 2 = 12 wide.
std::string FormatReal(double Value, double Format) {
  const double whole = std::trunc(Format);
  // Held within range before the cast, since a double too large for an int has no defined
  // conversion.
  const int width = static_cast<int>(std::clamp(whole, 0.0, static_cast<double>(kMaxFieldWidth)));
  const double decimals = RoundHalfEven((Format - whole) * 10);  // within -10 .. 10
  // Written as a negation so that NaN, which an infinite Format yields, also takes the path
  // without decimals.
  if (!(decimals >= 1)) {
    return PadLeft(Printf("%.*f", 0, RoundHalfEven(Value)), width);
  }
  const int d = static_cast<int>(decimals);
  return PadLeft(Printf("%.*f", d, Value), width + d + 2);
}

void SetTextAlign(std::uint8_t Horizontal, std::uint8_t Vertical) {
  TextAlignH = Horizontal;
  TextAlignV = Vertical;
}

void SetTextBackground(int Color) { TextBackground = Color; }

std::vector<DrawnText> TextsSinceClear;

void DrawText(int X, int Y, const std::string& Text, int Color) {
  if (DrawCanvas == nullptr) return;
  // The screen's words for a screen reader, the last ones kept where a
  // picture is drawn over and over without a clear.
  if (TextsSinceClear.size() >= kTextsKept) TextsSinceClear.erase(TextsSinceClear.begin(), TextsSinceClear.begin() + kTextsKept / 2);
  TextsSinceClear.push_back({Y, Text});
  canvas::Canvas& canvas = *DrawCanvas;
  const DeviceColor savedBrush = canvas.brushColor;
  const canvas::BrushStyle savedStyle = canvas.brushStyle;
  if (TextBackground == -1) {
    canvas.brushStyle = canvas::BrushStyle::Clear;
  } else {
    canvas.brushColor = ColorTable[TextBackground];
    canvas.brushStyle = canvas::BrushStyle::Solid;
  }
  const canvas::TextSize size = canvas.textExtent(Text);  // UTF-8, as the canvas takes it
  canvas.fontColor = ColorTable[Color];
  int left = X;
  if (TextAlignH == 1) left = X - size.width / 2;
  else if (TextAlignH == 2) left = X - size.width;
  int top = Y - size.height;
  if (TextAlignV == 1) top = Y - size.height / 2;
  else if (TextAlignV == 2) top = Y;
  canvas.textOut(left, top, Text);
  canvas.brushColor = savedBrush;
  canvas.brushStyle = savedStyle;
}

std::size_t TextLength(const std::string& Text) { return languages::CharacterCount(Text); }

void SetFont(const std::string& Name, int Size, int Bold) {
  if (DrawCanvas == nullptr) return;
  DrawCanvas->font = {Name, platform::PointsToPixels(Size), Bold == 1};
  const canvas::TextSize t = DrawCanvas->textExtent("T");
  CharWidth = t.width;
  CharHeight = t.height;
}

void MoveTextCursor(int X, int Y) {
  TextCursorX = X;
  TextCursorY = Y;
}

// Lines after the first start one character width from the left. The cursor stops moving down once
// it reaches ScreenHeight.
void WriteTextLine(const std::string& Text) {
  DrawText(TextCursorX, TextCursorY, Text, ColorBlack);
  TextCursorX = CharWidth;
  if (TextCursorY < ScreenHeight) TextCursorY += CharHeight;
}

}  // namespace KernGraf
