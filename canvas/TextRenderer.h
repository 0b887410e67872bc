// Text for the canvas.  A text is rendered once into a cell (its glyphs on a
// transparent image, with the background painted in when it is opaque) and
// kept, so that the texts a program writes again and again cost a copy, and
// nothing at all when the same text already stands there.
#pragma once

#include "Canvas.h"
#include "FontFace.h"
#include "Image.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace canvas {

// A rendered text: the pixels it paints, as runs on the rows of its image.
struct TextCell {
  struct Run {
    int y, x0, x1;  // row and columns [x0, x1) of the image
  };
  std::uint64_t id = 0;   // tells cells apart, also after one was dropped
  Image image;            // alpha 255 where painted, 0 elsewhere
  int margin = 0;         // the text's top-left corner lies at (margin, margin)
  std::vector<Run> runs;  // the painted pixels
};

class TextRenderer {
 public:
  // Width and height of a text (UTF-8; bytes that are no UTF-8 are taken as
  // Latin-1) in a font.
  TextSize extent(const FontSpec& spec, const std::string& text);
  // The rendered text in a colour, on an opaque or transparent background.
  const TextCell& cell(const FontSpec& spec, const std::string& text, DeviceColor color, bool opaque,
                       DeviceColor background);

 private:
  struct Font {
    explicit Font(const FontSpec& spec) : face(FontFace::Open(spec)) {}
    std::unique_ptr<FontFace> face;
    std::unordered_map<std::string, int> widths;
    // Texts in a fixed-pitch font are put together from single glyphs, once
    // a sample put together that way came out as the toolkit draws it.
    enum class Composing : std::uint8_t { Unchecked, Yes, No } composing = Composing::Unchecked;
    int advance = 0;                                  // every composable glyph's advance
    std::unordered_map<char32_t, int> advances;       // per character, once measured
    std::unordered_map<char32_t, std::vector<TextCell::Run>> glyphs;  // each glyph's pixels, drawn at (0, 0)
  };
  // A text as the canvas was given it and as the fonts take it: its
  // characters, and their well-formed UTF-8.
  struct Characters {
    std::u32string points;
    std::string utf8;
  };
  // The characters of a text, in a buffer kept between calls, so that the
  // texts drawn at every picture allocate nothing.
  const Characters& charactersOf(const std::string& text);
  Characters scratch_;
  Font& font(const FontSpec& spec);
  TextCell render(const FontSpec& spec, const std::string& text, DeviceColor color, bool opaque,
                  DeviceColor background);
  // True when every character of the text can be put together from glyphs.
  bool composable(Font& f, const std::u32string& text);
  int advanceOf(Font& f, char32_t c);
  const std::vector<TextCell::Run>& glyph(Font& f, char32_t c);
  // Draws the glyphs of a text into an image with the text's top-left at (x, y).
  void drawGlyphs(Font& f, const Characters& text, Image& image, int x, int y, DeviceColor color, bool compose);

  using FontKey = std::tuple<std::string, int, bool>;
  std::map<FontKey, std::unique_ptr<Font>> fonts_;
  Font* lastFont_ = nullptr;  // the font of the last lookup, and its spec
  FontSpec lastSpec_;

  // What a cell depends on.
  struct CellKey {
    const Font* font;
    DeviceColor color;
    DeviceColor background;
    bool opaque;
    std::string text;
    bool operator==(const CellKey&) const = default;
  };
  struct CellKeyHash {
    std::size_t operator()(const CellKey& k) const;
  };
  // Two generations of cells: when the young one is full it becomes the old
  // one, and what was not used meanwhile goes.
  std::unordered_map<CellKey, TextCell, CellKeyHash> young_, old_;
  CellKey probe_;  // reused for lookups, so that a lookup allocates nothing
  std::uint64_t nextCellId_ = 0;
};

}  // namespace canvas
