// Text on the canvas: metrics and glyphs from the window system's font
// (FontFace), drawn without anti-aliasing so that text pixels are exactly
// the font colour, and kept as cells.
#include "TextRenderer.h"

#include "languages/Utf8.h"

#include <algorithm>

namespace canvas {

namespace {

// Cell count in young_ at which the next newly drawn cell starts a fresh generation, see cell().
constexpr std::size_t kMaxCells = 64;
// Text widths kept per font; a full table is emptied whole.
constexpr std::size_t kMaxWidths = 1024;

// Appends the runs of fully painted pixels of an image, each moved by
// (dx, dy).
void AppendPaintedRuns(const Image& image, int dx, int dy, std::vector<TextCell::Run>& runs) {
  // Runs are half-open and come row by row, left to right: pixels 3, 4 and 5 painted with dx = -2
  // give {y, 1, 4}. Partly transparent pixels end a run.
  const int width = image.width(), height = image.height();
  for (int y = 0; y < height; ++y) {
    const Pixel* row = image.scanLine(y);
    for (int x = 0; x < width;) {
      if (AlphaOf(row[x]) != 255) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && AlphaOf(row[x]) == 255) ++x;
      runs.push_back({y + dy, start + dx, x + dx});
    }
  }
}

}  // namespace

// Fonts sit behind unique_ptr, so lastFont_ and returned references stay good when fonts_ gains
// entries. Repeated calls with the same spec skip the lookup.
TextRenderer::Font& TextRenderer::font(const FontSpec& spec) {
  if (lastFont_ != nullptr && spec == lastSpec_) return *lastFont_;
  std::unique_ptr<Font>& entry = fonts_[FontKey{spec.face, spec.pixelHeight, spec.bold}];
  if (!entry) entry = std::make_unique<Font>(spec);
  lastFont_ = entry.get();
  lastSpec_ = spec;
  return *entry;
}

std::size_t TextRenderer::CellKeyHash::operator()(const CellKey& k) const {
  std::size_t h = std::hash<std::string>()(k.text);
  h ^= std::hash<const void*>()(k.font) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= (static_cast<std::size_t>(k.color) << 1) ^ (static_cast<std::size_t>(k.background) << 25) ^ k.opaque;
  return h;
}

// Fills the shared scratch_ and returns it, so the result lasts only until the next call; a caller
// that goes through extent() in between must ask again.
const TextRenderer::Characters& TextRenderer::charactersOf(const std::string& text) {
  scratch_.points.clear();
  if (languages::IsAscii(text)) {
    for (const char byte : text) scratch_.points.push_back(static_cast<unsigned char>(byte));
    scratch_.utf8.assign(text);
    return scratch_;
  }
  // Ill-formed text is encoded anew from its code points, because FontFace expects well-formed
  // UTF-8 and both forms must describe the same characters.
  scratch_.points = languages::CodePoints(text);
  scratch_.utf8 = languages::IsUtf8(text) ? text : languages::Utf8Of(scratch_.points);
  return scratch_;
}

int TextRenderer::advanceOf(Font& f, char32_t c) {
  const auto found = f.advances.find(c);
  if (found != f.advances.end()) return found->second;
  return f.advances[c] = f.face->advance(c);
}

// Runs are relative to the glyph's top-left corner and cached per font, blank glyphs included.
// composable() must have set f.advance first, since it sizes the image.
const std::vector<TextCell::Run>& TextRenderer::glyph(Font& f, char32_t c) {
  const auto found = f.glyphs.find(c);
  if (found != f.glyphs.end()) return found->second;
  // Drawn alone, well inside an image large enough for any overhang.
  const int margin = f.face->height();
  // Filled with alpha 0, so whatever the face paints stands out by its alpha; the drawing colour
  // doesn't matter. Advance 8 and height 16 give a 40 x 48 image with the glyph at (16, 16).
  Image image(f.advance + 2 * margin, 3 * f.face->height(), 0);
  f.face->draw(languages::Utf8Of(std::u32string(1, c)), image, margin, margin, kWhite);
  std::vector<TextCell::Run>& runs = f.glyphs[c];
  AppendPaintedRuns(image, -margin, -margin, runs);
  return runs;
}

// With compose set, glyph i is laid down at x + i * f.advance from cached runs, clipped to the
// image; this matches the face's own drawing only where composable() agreed.
void TextRenderer::drawGlyphs(Font& f, const Characters& text, Image& image, int x, int y, DeviceColor color,
                              bool compose) {
  if (!compose) {
    f.face->draw(text.utf8, image, x, y, color);
    return;
  }
  const Pixel value = ToPixel(color);
  for (std::size_t i = 0; i < text.points.size(); ++i) {
    const int left = x + static_cast<int>(i) * f.advance;
    for (const TextCell::Run& run : glyph(f, text.points[i])) {
      const int row = y + run.y;
      if (row < 0 || row >= image.height()) continue;
      Pixel* line = image.scanLine(row);
      const int x0 = std::max(left + run.x0, 0), x1 = std::min(left + run.x1, image.width());
      for (int px = x0; px < x1; ++px) line[px] = value;
    }
  }
}

// Tells whether text may be assembled from single glyphs. The font is tested once and the verdict
// kept in f.composing; the characters are checked on every call.
bool TextRenderer::composable(Font& f, const std::u32string& text) {
  if (f.composing == Font::Composing::Unchecked) {
    f.composing = Font::Composing::No;
    if (f.face->fixedPitch()) {
      f.advance = advanceOf(f, U'M');
      // A sample drawn both ways must come out the same, pixel for pixel.
      const std::string sampleText = " t =-0123456789.d Korbalind(),:;\"<>";
      const Characters sample{std::u32string(sampleText.begin(), sampleText.end()), sampleText};
      bool even = f.advance > 0;
      for (const char32_t c : sample.points) even = even && advanceOf(f, c) == f.advance;
      // The whole text must also measure as the sum of its advances: 35 characters at advance 8
      // must give 280.
      even = even && f.face->width(sample.utf8) == f.advance * static_cast<int>(sample.points.size());
      if (even) {
        const int margin = f.face->height();
        Image drawn(f.advance * static_cast<int>(sample.points.size()) + 2 * margin, 3 * f.face->height(), 0);
        Image composed = drawn.copy();
        drawGlyphs(f, sample, drawn, margin, margin, kBlack, false);
        f.composing = Font::Composing::Yes;
        drawGlyphs(f, sample, composed, margin, margin, kBlack, true);
        if (drawn != composed) f.composing = Font::Composing::No;
      }
    }
  }
  if (f.composing != Font::Composing::Yes) return false;
  for (const char32_t c : text) {
    // A script that joins its letters or runs right to left is drawn
    // whole, shaped and ordered, even in a font whose glyphs for it have
    // the fixed advance.
    if (languages::NeedsShaping(c) || advanceOf(f, c) != f.advance) return false;
  }
  return true;
}

// Composable text is measured by arithmetic alone, 5 characters at advance 8 being 40 wide; other
// text is measured by the face once and remembered.
TextSize TextRenderer::extent(const FontSpec& spec, const std::string& text) {
  Font& f = font(spec);
  const Characters& characters = charactersOf(text);
  if (composable(f, characters.points)) return {f.advance * static_cast<int>(characters.points.size()), f.face->height()};
  auto found = f.widths.find(text);
  if (found == f.widths.end()) {
    if (f.widths.size() >= kMaxWidths) f.widths.clear();
    found = f.widths.emplace(text, f.face->width(characters.utf8)).first;
  }
  return {found->second, f.face->height()};
}

TextCell TextRenderer::render(const FontSpec& spec, const std::string& text, DeviceColor color, bool opaque,
                              DeviceColor background) {
  Font& f = font(spec);
  const TextSize size = extent(spec, text);
  TextCell cell;
  cell.id = ++nextCellId_;
  // Glyphs may overhang their cell a little (bold shapes, wide letters).
  cell.margin = size.height / 2 + 2;
  // The margin surrounds the text on all sides: a 40 x 16 text has margin 10 and a 60 x 36 image.
  // An opaque background fills only the inner 40 x 16.
  cell.image = Image(size.width + 2 * cell.margin, size.height + 2 * cell.margin, 0);
  if (opaque) {
    const Pixel fill = ToPixel(background);
    for (int y = cell.margin; y < cell.margin + size.height; ++y) {
      Pixel* line = cell.image.scanLine(y);
      std::fill(line + cell.margin, line + cell.margin + size.width, fill);
    }
  }
  // Fetched after extent(), which refills the same scratch_.
  const Characters& characters = charactersOf(text);
  const bool compose = composable(f, characters.points);
  drawGlyphs(f, characters, cell.image, cell.margin, cell.margin, color, compose);
  if (compose) {
    // The painted pixels are known: the background, and each glyph's runs.
    std::vector<std::vector<std::pair<int, int>>> rows(static_cast<std::size_t>(cell.image.height()));
    if (opaque) {
      for (int y = cell.margin; y < cell.margin + size.height; ++y) rows[y].push_back({cell.margin, cell.margin + size.width});
    }
    // Clipped exactly as in drawGlyphs(), so the runs match the pixels written.
    for (std::size_t i = 0; i < characters.points.size(); ++i) {
      const int left = cell.margin + static_cast<int>(i) * f.advance;
      for (const TextCell::Run& run : glyph(f, characters.points[i])) {
        const int y = cell.margin + run.y;
        const int x0 = std::max(left + run.x0, 0), x1 = std::min(left + run.x1, cell.image.width());
        if (y >= 0 && y < cell.image.height() && x0 < x1) rows[y].push_back({x0, x1});
      }
    }
    for (int y = 0; y < cell.image.height(); ++y) {
      auto& spans = rows[static_cast<std::size_t>(y)];
      // Sorted by start, spans that overlap or touch join into one: {8, 12} and {10, 50} become
      // {8, 50}. The runs of a row thus never overlap.
      std::sort(spans.begin(), spans.end());
      for (std::size_t k = 0; k < spans.size();) {
        int x0 = spans[k].first, x1 = spans[k].second;
        for (++k; k < spans.size() && spans[k].first <= x1; ++k) x1 = std::max(x1, spans[k].second);
        cell.runs.push_back({y, x0, x1});
      }
    }
    return cell;
  }
  AppendPaintedRuns(cell.image, 0, 0, cell.runs);
  return cell;
}

// Looks in young_, then in old_, and renders only when both miss. Use the reference before the
// next call, which may move or drop the cell.
const TextCell& TextRenderer::cell(const FontSpec& spec, const std::string& text, DeviceColor color, bool opaque,
                                   DeviceColor background) {
  probe_.font = &font(spec);
  probe_.color = color;
  probe_.opaque = opaque;
  // Transparent text ignores its background, so calls differing only there share one cell.
  probe_.background = opaque ? background : 0;
  probe_.text.assign(text);
  if (auto found = young_.find(probe_); found != young_.end()) return found->second;
  if (auto found = old_.find(probe_); found != old_.end()) {
    // A cell found in old_ moves to young_ and so survives the next turnover.
    auto moved = young_.emplace(probe_, std::move(found->second)).first;
    old_.erase(found);
    return moved->second;
  }
  if (young_.size() >= kMaxCells) {
    // Drops the cells left in old_, those not asked for since the last turnover.
    old_ = std::move(young_);
    young_.clear();
  }
  return young_.emplace(probe_, render(spec, text, color, opaque, background)).first->second;
}

}  // namespace canvas
