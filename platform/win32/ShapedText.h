// ShapedText - a line of text in any script as GDI draws it.  FriBidi
// orders it by Unicode's bidirectional algorithm; HarfBuzz shapes each run
// (its letters joined, its marks placed) in the first of the fonts that
// has its characters: the font asked for, then fonts of the system's that
// hold more scripts; GDI draws the glyphs where HarfBuzz put them.  GDI's
// own text output shapes only where the system's text services do, which
// Wine's do not, and finds no other font for a script its font lacks.
#pragma once

#include "platform/win32/WindowsApi.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// True for a text that needs it: one with a character that
// languages::NeedsShaping names; Latin, Greek and Cyrillic text draws as
// GDI draws it.
bool NeedsShaping(const std::u32string& text);

class TextShaper {
 public:
  // Shapes in `font` (created `pixelHeight` pixels to the em, bold or not),
  // which stays the caller's.
  TextShaper(HFONT font, int pixelHeight, bool bold);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // The width of the text as drawn, in pixels.
  int Width(const std::u32string& text);
  // Draws the text into `dc` (its colour and background mode as set) with
  // the line's top-left at (x, y): the baseline one ascent of the font
  // asked for below y.  The DC's font and alignment stay as they were.
  void Draw(HDC dc, const std::u32string& text, int x, int y);

 private:
  struct Font;
  // A glyph laid out: its font, its index there, and its pen position in
  // 64ths of a pixel from the line's left and above the baseline.
  struct Glyph {
    const Font* font;
    unsigned index;
    long x, y;
  };
  std::vector<Glyph> Layout(const std::u32string& text, long& width);
  // The first font that has the character: the one asked for, then the
  // fallbacks, each opened when first needed.
  const Font* FontFor(char32_t c);

  int pixelHeight_;
  bool bold_;
  std::vector<std::unique_ptr<Font>> fonts_;  // the font asked for first
  std::size_t fallbacksTried_ = 0;
  int ascent_ = 0;
  HDC dc_ = nullptr;             // for the glyphs' advances
  HGDIOBJ original_ = nullptr;   // its font before ours
};

}  // namespace platform
