// Text on the canvas: metrics and glyph drawing through QPainter, with
// anti-aliasing off so that text pixels are exactly the font colour.
#include "TextRenderer.h"

#include "FontFaces.h"

#include <QPainter>

#include <algorithm>

namespace platform {

namespace {

constexpr std::size_t kMaxCells = 256;
// Counted for each font; when full, the widths are all dropped and measured anew as needed.
constexpr std::size_t kMaxWidths = 1024;

}  // namespace

QFont TextRenderer::MakeFont(const FontSpec& spec) {
  QFont font(ResolveFontFamily(spec.face));
  // Qt accepts no pixel size of 0 or less.
  font.setPixelSize(std::max(spec.pixelHeight, 1));
  font.setBold(spec.bold);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  return font;
}

// Repeated use of one font skips the map. Fonts are held by pointer, so their addresses stay the
// same while the map grows; lastFont_ and the cell keys depend on that.
TextRenderer::Font& TextRenderer::font(const FontSpec& spec) {
  if (lastFont_ != nullptr && spec == lastSpec_) return const_cast<Font&>(*lastFont_);
  std::unique_ptr<Font>& entry = fonts_[FontKey{spec.face, spec.pixelHeight, spec.bold}];
  if (!entry) entry = std::make_unique<Font>(spec);
  lastFont_ = entry.get();
  lastSpec_ = spec;
  return *entry;
}

// The font enters by its address, which identifies it because each specification has one Font.
std::size_t TextRenderer::CellKeyHash::operator()(const CellKey& k) const {
  std::size_t h = std::hash<std::string>()(k.text);
  h ^= std::hash<const void*>()(k.font) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= (static_cast<std::size_t>(k.color) << 1) ^ (static_cast<std::size_t>(k.background) << 25) ^ k.opaque;
  return h;
}

TextSize TextRenderer::extent(const FontSpec& spec, const std::string& text) {
  Font& f = font(spec);
  auto found = f.widths.find(text);
  if (found == f.widths.end()) {
    if (f.widths.size() >= kMaxWidths) f.widths.clear();
    // One byte is one character here, so the text must already be Latin-1.
    const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    found = f.widths.emplace(text, f.metrics.horizontalAdvance(s)).first;
  }
  return {found->second, f.metrics.height()};
}

TextCell TextRenderer::render(const FontSpec& spec, const std::string& text, DeviceColor color, bool opaque,
                              DeviceColor background) {
  Font& f = font(spec);
  const TextSize size = extent(spec, text);
  TextCell cell;
  cell.id = ++nextCellId_;
  // Glyphs may overhang their cell a little (bold shapes, wide letters).
  cell.margin = size.height / 2 + 2;
  cell.image = QImage(size.width + 2 * cell.margin, size.height + 2 * cell.margin, QImage::Format_ARGB32_Premultiplied);
  cell.image.fill(Qt::transparent);
  QPainter painter(&cell.image);
  if (opaque) {
    painter.fillRect(QRect(cell.margin, cell.margin, size.width, size.height),
                     QColor(RedOf(background), GreenOf(background), BlueOf(background)));
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(f.font);
  painter.setPen(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
  // drawText takes the baseline, so the ascent is added to bring the top of the text to the
  // margin.
  painter.drawText(QPoint(cell.margin, cell.margin + f.metrics.ascent()),
                   QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  painter.end();
  const int width = cell.image.width(), height = cell.image.height();
  // Collects the fully opaque pixels of each row as runs whose end is exclusive: columns 3 to 5
  // give start 3 and end 6. An opaque background belongs to the runs as well.
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(cell.image.constScanLine(y));
    for (int x = 0; x < width;) {
      if (qAlpha(row[x]) != 255) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && qAlpha(row[x]) == 255) ++x;
      cell.runs.push_back({y, start, x});
    }
  }
  return cell;
}

// Cells live in two generations, so that those in use survive when the cache is trimmed. The
// returned reference is good only until a later call, which may move or drop the cell.
const TextCell& TextRenderer::cell(const FontSpec& spec, const std::string& text, DeviceColor color, bool opaque,
                                   DeviceColor background) {
  probe_.font = &font(spec);
  probe_.color = color;
  probe_.opaque = opaque;
  // Without an opaque box the background has no effect, so a fixed 0 lets all such requests share
  // one cell.
  probe_.background = opaque ? background : 0;
  probe_.text.assign(text);
  if (auto found = young_.find(probe_); found != young_.end()) return found->second;
  if (auto found = old_.find(probe_); found != old_.end()) {
    // A hit in the old generation moves to the young one and so outlives the next change of
    // generations.
    auto moved = young_.emplace(probe_, std::move(found->second)).first;
    old_.erase(found);
    return moved->second;
  }
  // The young cells become the old ones, and whatever was still in the old generation, not asked
  // for since the last change, is dropped.
  if (young_.size() >= kMaxCells) {
    old_ = std::move(young_);
    // A moved-from map has no specified content, so it is emptied explicitly.
    young_.clear();
  }
  return young_.emplace(probe_, render(spec, text, color, opaque, background)).first->second;
}

}  // namespace platform
