// A line of text in any script, ordered by FriBidi, shaped by HarfBuzz and
// drawn by GDI.
#include "ShapedText.h"

#include "languages/Utf8.h"

#include <fribidi.h>
#include <hb-gdi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The fonts tried, in order, for a character the font asked for lacks:
// Windows' own, which hold Arabic, Hebrew and more (Courier New, the
// program's fixed-pitch face, among them), Indic and Thai, Chinese,
// Japanese and Korean, then those of a Linux system under Wine (the
// project's packages' DejaVu, and Noto's CJK where it is installed).
constexpr const wchar_t* kFallbackFaces[] = {
    L"Courier New", L"Segoe UI",    L"Arial",       L"Tahoma",          L"Microsoft Sans Serif",
    L"Nirmala UI",  L"Leelawadee UI", L"Yu Gothic", L"Microsoft YaHei", L"Malgun Gothic",
    L"MS Gothic",   L"SimSun",      L"DejaVu Sans", L"DejaVu Sans Mono", L"Noto Sans CJK JP"};

// Pixels in 64ths, as HarfBuzz gives positions at the scale set here.
constexpr int kSubpixels = 64;

}  // namespace

struct TextShaper::Font {
  HFONT gdi = nullptr;
  bool owned = false;  // opened here as a fallback
  hb_font_t* hb = nullptr;
  ~Font() {
    if (hb != nullptr) hb_font_destroy(hb);
    if (owned && gdi != nullptr) DeleteObject(gdi);
  }
};

bool NeedsShaping(const std::u32string& text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) { return languages::NeedsShaping(c); });
}

namespace {

hb_font_t* HarfBuzzFont(HFONT font, int pixelHeight) {
  hb_face_t* face = hb_gdi_face_create(font);
  hb_font_t* shaped = hb_font_create(face);
  hb_face_destroy(face);
  hb_font_set_scale(shaped, pixelHeight * kSubpixels, pixelHeight * kSubpixels);
  return shaped;
}

}  // namespace

TextShaper::TextShaper(HFONT font, int pixelHeight, bool bold) : pixelHeight_(std::max(pixelHeight, 1)), bold_(bold) {
  auto asked = std::make_unique<Font>();
  asked->gdi = font;
  asked->hb = HarfBuzzFont(font, pixelHeight_);
  fonts_.push_back(std::move(asked));
  dc_ = CreateCompatibleDC(nullptr);
  original_ = SelectObject(dc_, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  ascent_ = metrics.tmAscent;
}

TextShaper::~TextShaper() {
  SelectObject(dc_, original_);
  DeleteDC(dc_);
}

const TextShaper::Font* TextShaper::FontFor(char32_t c) {
  for (std::size_t i = 0;; ++i) {
    if (i == fonts_.size()) {
      if (fallbacksTried_ == std::size(kFallbackFaces)) break;
      auto fallback = std::make_unique<Font>();
      fallback->gdi = CreateFontW(-pixelHeight_, 0, 0, 0, bold_ ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, kFallbackFaces[fallbacksTried_++]);
      if (fallback->gdi == nullptr) continue;
      fallback->owned = true;
      fallback->hb = HarfBuzzFont(fallback->gdi, pixelHeight_);
      fonts_.push_back(std::move(fallback));
    }
    hb_codepoint_t glyph = 0;
    if (hb_font_get_nominal_glyph(fonts_[i]->hb, c, &glyph)) return fonts_[i].get();
  }
  return fonts_.front().get();  // no font has it: the font's own sign for a missing glyph
}

std::vector<TextShaper::Glyph> TextShaper::Layout(const std::u32string& text, long& width) {
  std::vector<Glyph> glyphs;
  width = 0;
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  if (n == 0) return glyphs;
  // The embedding levels by Unicode's bidirectional algorithm, the
  // paragraph's direction from its first strong character.
  const auto* characters = reinterpret_cast<const FriBidiChar*>(text.data());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  fribidi_get_bidi_types(characters, n, types.data());
  fribidi_get_bracket_types(characters, n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
    std::fill(levels.begin(), levels.end(), 0);
  // Runs of one level and one font, a mark in its base's font.
  struct Run {
    std::size_t start, length;
    FriBidiLevel level;
    const Font* font;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool mark = types[i] == FRIBIDI_TYPE_NSM && !runs.empty();
    const Font* font = mark ? runs.back().font : FontFor(text[i]);
    if (!runs.empty() && runs.back().level == levels[i] && runs.back().font == font) ++runs.back().length;
    else runs.push_back({i, 1, levels[i], font});
  }
  // The runs in the order they are seen: from the highest level down to
  // the lowest odd one, each sequence of runs at that level or higher
  // reversed (rule L2).
  std::vector<std::size_t> order(runs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  int highest = 0, lowestOdd = FRIBIDI_BIDI_MAX_EXPLICIT_LEVEL + 2;
  for (const Run& r : runs) {
    highest = std::max(highest, static_cast<int>(r.level));
    if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, static_cast<int>(r.level));
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (std::size_t i = 0; i < order.size();) {
      if (runs[order[i]].level < level) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < order.size() && runs[order[end]].level >= level) ++end;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
  }
  // Each run shaped in its font, in its direction, with the text around it
  // as context; its glyphs come in the order they are seen.
  hb_buffer_t* buffer = hb_buffer_create();
  long pen = 0;
  for (const std::size_t r : order) {
    const Run& run = runs[r];
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(text.data()), static_cast<int>(text.size()),
                             static_cast<unsigned>(run.start), static_cast<int>(run.length));
    hb_buffer_set_direction(buffer, run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(run.font->hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    // The advances GDI draws with, whole pixels of the hinted font, where
    // HarfBuzz gives one: a Latin word stands as GDI's own text output
    // would put it.
    SelectObject(dc_, run.font->gdi);
    for (unsigned g = 0; g < count; ++g) {
      glyphs.push_back({run.font, info[g].codepoint, pen + position[g].x_offset, position[g].y_offset});
      WORD index = static_cast<WORD>(info[g].codepoint);
      INT advance = 0;
      if (position[g].x_advance != 0 && GetCharWidthI(dc_, index, 1, &index, &advance)) pen += advance * kSubpixels;
      else pen += position[g].x_advance;
    }
  }
  hb_buffer_destroy(buffer);
  width = pen;
  return glyphs;
}

int TextShaper::Width(const std::u32string& text) {
  long width = 0;
  Layout(text, width);
  return static_cast<int>(std::lround(static_cast<double>(width) / kSubpixels));
}

void TextShaper::Draw(HDC dc, const std::u32string& text, int x, int y) {
  long width = 0;
  const std::vector<Glyph> glyphs = Layout(text, width);
  const HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  const UINT align = SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  const Font* selected = nullptr;
  for (const Glyph& g : glyphs) {
    if (g.font != selected) SelectObject(dc, (selected = g.font)->gdi);
    const auto index = static_cast<WORD>(g.index);
    const int gx = x + static_cast<int>(std::lround(static_cast<double>(g.x) / kSubpixels));
    const int gy = y + ascent_ - static_cast<int>(std::lround(static_cast<double>(g.y) / kSubpixels));
    ExtTextOutW(dc, gx, gy, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(&index), 1, nullptr);
  }
  SetTextAlign(dc, align);
  SelectObject(dc, before);
}

}  // namespace platform
