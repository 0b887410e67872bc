// The canvas's fonts in the browser: the TrueType files built into the page,
// rendered by stb_truetype.  Glyphs are drawn without anti-aliasing, as on
// the desktop: a pixel is the text's colour where the glyph covers at least
// half of it.  Each glyph's mask is made once, on its first use.
#include "canvas/FontFace.h"
#include "platform/FontFaces.h"
#include "platform/web/EmbeddedFonts.h"
#include "languages/Utf8.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace platform {
using canvas::DeviceColor;
using canvas::FontFace;
using canvas::FontSpec;
using canvas::Image;
using canvas::Pixel;
using canvas::ToPixel;


namespace {

// Coverage from which a pixel counts as the glyph's (of 255).
constexpr unsigned char kCovered = 128;

// The built-in font of the family, bold when asked for and there; Liberation
// Mono, the first, stands in for a family the page lacks.
const EmbeddedFont& FindFont(const std::string& family, bool bold) {
  const char* wanted = kEmbeddedFonts[0].family;
  for (std::size_t i = 0; i < kEmbeddedFontCount; ++i) {
    if (family == kEmbeddedFonts[i].family) wanted = kEmbeddedFonts[i].family;
  }
  const EmbeddedFont* regular = nullptr;
  for (std::size_t i = 0; i < kEmbeddedFontCount; ++i) {
    const EmbeddedFont& font = kEmbeddedFonts[i];
    if (std::strcmp(font.family, wanted) != 0) continue;
    if (font.bold == bold) return font;
    if (regular == nullptr) regular = &font;
  }
  return regular != nullptr ? *regular : kEmbeddedFonts[0];
}

class StbFontFace final : public FontFace {
 public:
  explicit StbFontFace(const FontSpec& spec) {
    const EmbeddedFont& font = FindFont(ResolveFontFamily(spec.face), spec.bold);
    stbtt_InitFont(&info_, font.bytes, stbtt_GetFontOffsetForIndex(font.bytes, 0));
    // The pixel height is the em's, as the desktop's window systems take it.
    scale_ = stbtt_ScaleForMappingEmToPixels(&info_, static_cast<float>(std::max(spec.pixelHeight, 1)));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &lineGap);
    ascent_ = static_cast<int>(std::lround(ascent * scale_));
    height_ = ascent_ + static_cast<int>(std::lround(-descent * scale_));
    fixedPitch_ = advance(U'i') == advance(U'W') && advance(U'.') == advance(U'W');
  }

  int height() const override { return height_; }
  bool fixedPitch() const override { return fixedPitch_; }
  int advance(char32_t c) override {
    const auto found = advances_.find(c);
    if (found != advances_.end()) return found->second;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_, static_cast<int>(c), &advance, &bearing);
    return advances_[c] = static_cast<int>(std::lround(advance * scale_));
  }
  int width(const std::string& text) override {
    int sum = 0;
    for (const char32_t c : languages::CodePoints(text)) sum += advance(c);
    return sum;
  }

  void draw(const std::string& text, Image& image, int x, int y, DeviceColor color) override {
    if (image.isNull()) return;
    const Pixel value = ToPixel(color);
    int pen = x;
    for (const char32_t c : languages::CodePoints(text)) {
      const Glyph& glyph = GlyphOf(c);
      for (int row = 0; row < glyph.height; ++row) {
        const int ty = y + ascent_ + glyph.top + row;
        if (ty < 0 || ty >= image.height()) continue;
        Pixel* out = image.scanLine(ty);
        const unsigned char* in = glyph.mask.data() + static_cast<std::ptrdiff_t>(row) * glyph.width;
        for (int col = 0; col < glyph.width; ++col) {
          const int tx = pen + glyph.left + col;
          if (in[col] != 0 && tx >= 0 && tx < image.width()) out[tx] = value;
        }
      }
      pen += advance(c);
    }
  }

 private:
  struct Glyph {
    bool made = false;
    int left = 0, top = 0, width = 0, height = 0;  // the mask's place from the pen on the baseline
    std::vector<unsigned char> mask;                // 1 where the glyph covers the pixel
  };

  const Glyph& GlyphOf(char32_t c) {
    Glyph& glyph = glyphs_[c];
    if (glyph.made) return glyph;
    glyph.made = true;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info_, static_cast<int>(c), scale_, scale_, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return glyph;  // a blank
    glyph.left = x0;
    glyph.top = y0;
    glyph.width = x1 - x0;
    glyph.height = y1 - y0;
    glyph.mask.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    stbtt_MakeCodepointBitmap(&info_, glyph.mask.data(), glyph.width, glyph.height, glyph.width, scale_, scale_,
                              static_cast<int>(c));
    for (unsigned char& coverage : glyph.mask) coverage = coverage >= kCovered ? 1 : 0;
    return glyph;
  }

  stbtt_fontinfo info_{};
  float scale_ = 1;
  int ascent_ = 0;
  int height_ = 0;
  bool fixedPitch_ = false;
  std::unordered_map<char32_t, int> advances_;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace

}  // namespace platform

namespace canvas {

std::unique_ptr<FontFace> FontFace::Open(const FontSpec& spec) { return std::make_unique<platform::StbFontFace>(spec); }

}  // namespace canvas
