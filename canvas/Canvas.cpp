// Canvas core: the image, its client area, rectangles, pixels, pictures and
// the record of changed areas.  Shapes live in CanvasShapes.cpp, text in
// CanvasText.cpp.
#include "Canvas.h"

#include "TextRenderer.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace canvas {

namespace {

// Queued spans beyond this many are settled at once, so that drawing
// without ever looking holds bounded memory.
constexpr std::size_t kMaxQueued = 1 << 16;

}  // namespace

// Sizes below 1 become 1, so there is a pixel to draw on, and the whole image starts dirty, so the
// first takeDirty covers all of it.
Canvas::Canvas(int width, int height, DeviceColor background)
    : image_(std::max(width, 1), std::max(height, 1), ToPixel(background)),
      background_(background),
      clientWidth_(std::max(width, 1)),
      clientHeight_(std::max(height, 1)),
      text_(new TextRenderer) {
  prepare();
  markDirty(image_.rect());
}

Canvas::~Canvas() { delete text_; }

void Canvas::setClientSize(int width, int height) {
  clientWidth_ = std::max(width, 1);
  clientHeight_ = std::max(height, 1);
  ensureSize(clientWidth_, clientHeight_);
}

// The image only grows: asking for 800 x 1200 on a 1000 x 1000 image gives 1000 x 1200, with the
// old picture at the top left and background elsewhere. Marking everything dirty also makes
// textOut write its remembered texts again.
void Canvas::ensureSize(int width, int height) {
  if (width <= image_.width() && height <= image_.height()) return;
  settle();
  Image grown(std::max(width, image_.width()), std::max(height, image_.height()), ToPixel(background_));
  grown.paste(0, 0, image_, image_.rect());
  image_ = std::move(grown);
  forgetSettled();
  prepare();
  markDirty(image_.rect());
}

// Reads the image's address and size again into the members the drawing code uses; once image_ is
// replaced, the old bits_ must not be used. The tile counts round up, so a partial tile at the
// edge counts. The stamps survive unless the grid changes; then each tile gets the present count.
void Canvas::prepare() {
  bits_ = image_.bits();
  width_ = image_.width();
  height_ = image_.height();
  rowWritten_.resize(static_cast<std::size_t>(height_));
  const int across = (width_ + kTileWidth - 1) / kTileWidth, down = (height_ + kTileHeight - 1) / kTileHeight;
  if (across != tilesAcross_ || tileChanged_.size() != static_cast<std::size_t>(across) * down) {
    tilesAcross_ = across;
    tileChanged_.assign(static_cast<std::size_t>(across) * down, changes_);
  }
}

// One call raises changes_ by one and stamps every tile it touches with the new count;
// changedSince and textOut compare these stamps with an earlier count. A rectangle wholly outside
// the image leaves the count alone.
void Canvas::markDirty(const Rect& rect) {
  const Rect clipped = rect.intersected(image_.rect());
  if (clipped.isEmpty()) return;
  dirty_.addRect(clipped);
  ++changes_;
  for (int ty = clipped.top() / kTileHeight; ty <= clipped.bottom() / kTileHeight; ++ty) {
    for (int tx = clipped.left() / kTileWidth; tx <= clipped.right() / kTileWidth; ++tx) {
      tileChanged_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tilesAcross_) + tx] = changes_;
    }
  }
}

Region Canvas::takeDirty() {
  settle();
  return dirty_.take();
}

// Answers in whole tiles, so the region may hold unchanged pixels. Neighbours in a row join: with
// since 5, stamps 5, 8, 9, 4 give one rectangle over the second and third tile.
Region Canvas::changedSince(std::uint64_t since) const {
  settled();
  Region changed;
  const int down = static_cast<int>(tileChanged_.size()) / std::max(tilesAcross_, 1);
  for (int ty = 0; ty < down; ++ty) {
    const std::uint64_t* tiles = &tileChanged_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tilesAcross_)];
    for (int tx = 0; tx < tilesAcross_; ++tx) {
      if (tiles[tx] <= since) continue;
      const int first = tx;
      while (tx + 1 < tilesAcross_ && tiles[tx + 1] > since) ++tx;
      const Rect run{first * kTileWidth, ty * kTileHeight, (tx - first + 1) * kTileWidth, kTileHeight};
      changed.push_back(run.intersected(image_.rect()));
    }
  }
  return changed;
}

// Both ends are inclusive: on a 100-pixel row, -5 to 120 becomes 0 to 99. The span is only queued;
// the image changes in settle.
void Canvas::spanWith(int y, int x0, int x1, DeviceColor color) {
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_ - 1);
  if (x0 > x1) return;
  queued_.add(y, x0, x1, ToPixel(color));
  if (queued_.size() >= kMaxQueued) settle();
}

void Canvas::plot(int x, int y, DeviceColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  queued_.add(y, x, x, ToPixel(color));
  if (queued_.size() >= kMaxQueued) settle();
}

// Paints the queued spans, passing over what the last round already left in the image. settled_
// holds that round's pieces and is replaced only after the loop, which still reads it.
void Canvas::settle() {
  if (queued_.empty()) return;
  prepare();
  const std::vector<SpanQueue::Span>& pieces = queued_.settle();
  // Both lists run row by row from the top.
  auto known = settled_.cbegin();
  for (const SpanQueue::Span& piece : pieces) {
    while (known != settled_.cend() && known->y < piece.y) ++known;
    auto rowEnd = known;
    while (rowEnd != settled_.cend() && rowEnd->y == piece.y) ++rowEnd;
    // Text has been written into this row since the last round, so the record no longer proves
    // what stands there; the empty range makes paintSpan compare the pixels themselves.
    if (rowWritten_[static_cast<std::size_t>(piece.y)] != 0) rowEnd = known;
    paintUnknown(piece.y, piece.x0, piece.x1, piece.value, std::to_address(known), std::to_address(rowEnd));
  }
  settled_.assign(pieces.begin(), pieces.end());
  std::fill(rowWritten_.begin(), rowWritten_.end(), 0);
}

// For a piece from 10 to 50 with the same value known at 20 to 30, only 10 to 19 and 31 to 50 go
// to paintSpan. Known pieces of another value are no help and are passed over.
void Canvas::paintUnknown(int y, int x0, int x1, Pixel value, const SpanQueue::Span* known,
                          const SpanQueue::Span* end) {
  // The settled pieces of one row never overlap, so the columns left and
  // right of one need only the pieces after it.
  for (; known != end; ++known) {
    if (known->value != value || known->x1 < x0 || known->x0 > x1) continue;
    if (x0 < known->x0) paintUnknown(y, x0, known->x0 - 1, value, known + 1, end);
    if (known->x1 < x1) paintUnknown(y, known->x1 + 1, x1, value, known + 1, end);
    return;
  }
  paintSpan(y, x0, x1, value);
}

void Canvas::paintSpan(int y, int x0, int x1, Pixel value) {
  Pixel* line = row(y);
  // Only the part between the first and the last pixel that differs changes.
  while (x0 <= x1 && line[x0] == value) ++x0;
  while (x1 >= x0 && line[x1] == value) --x1;
  if (x0 > x1) return;
  std::fill(line + x0, line + x1 + 1, value);
  changed(y, x0, x1);
}

void Canvas::fillRect(int left, int top, int right, int bottom) {
  fillRectWith(left, top, right, bottom, brushColor);
}

// After swapping, right and bottom are exclusive: left 10 and right 5 fill columns 5 to 9, and
// equal edges fill nothing.
void Canvas::fillRectWith(int left, int top, int right, int bottom, DeviceColor color) {
  prepare();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int y0 = std::max(top, 0);
  const int y1 = std::min(bottom, height_);
  for (int y = y0; y < y1; ++y) spanWith(y, left, right - 1, color);
}

void Canvas::setPixel(int x, int y, DeviceColor color) {
  prepare();
  plot(x, y, color);
}

DeviceColor Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
  settled();
  return FromPixel(image_.pixel(x, y));
}

// Earlier spans are painted first, or they would later cover the picture. The settled record goes
// because the picture overwrites what it describes: a repeated span would be skipped and the
// picture left standing.
void Canvas::drawImage(int x, int y, const Image& picture) {
  settle();
  image_.paste(x, y, picture, picture.rect());
  forgetSettled();
  prepare();
  markDirty(Rect{x, y, picture.width(), picture.height()});
}

Image Canvas::copyRect(int left, int top, int right, int bottom) const {
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  if (w <= 0 || h <= 0) return {};
  settled();
  return image_.copy(Rect{left, top, w, h}, ToPixel(kBlack));
}

TextSize Canvas::textExtent(const std::string& text) const { return text_->extent(font, text); }

void Canvas::textOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  const TextCell& cell =
      text_->cell(font, text, fontColor, brushStyle == BrushStyle::Solid, brushColor);
  settle();
  prepare();
  const int left = x - cell.margin, top = y - cell.margin;
  const Rect area = Rect{left, top, cell.image.width(), cell.image.height()}.intersected(image_.rect());
  if (area.isEmpty()) return;
  TextMemo* memo = nullptr;
  for (TextMemo& m : textMemo_) {
    if (m.cellId == cell.id && m.x == x && m.y == y) memo = &m;
  }
  if (memo == nullptr) {
    memo = &textMemo_[nextMemo_];
    nextMemo_ = (nextMemo_ + 1) % textMemo_.size();
    *memo = {cell.id, x, y, 0};
    blitCell(cell, left, top, area);
  } else {
    // Written here before: only the tiles that changed since need it again.
    const std::uint64_t written = memo->written;
    for (int ty = area.top() / kTileHeight; ty <= area.bottom() / kTileHeight; ++ty) {
      for (int tx = area.left() / kTileWidth; tx <= area.right() / kTileWidth; ++tx) {
        if (tileChanged_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tilesAcross_) + tx] <= written) continue;
        blitCell(cell, left, top, Rect{tx * kTileWidth, ty * kTileHeight, kTileWidth, kTileHeight}.intersected(area));
      }
    }
  }
  // Taken after the writing, so the text's own stamps do not count as later changes: if blitCell
  // raises the count from 40 to 43, only tiles stamped 44 or more are written next time.
  memo->written = changes_;
}

void Canvas::blitCell(const TextCell& cell, int left, int top, const Rect& clip) {
  for (const TextCell::Run& run : cell.runs) {
    const int y = top + run.y;
    if (y < clip.top() || y > clip.bottom()) continue;
    int x0 = std::max(left + run.x0, clip.left());
    int x1 = std::min(left + run.x1 - 1, clip.right());
    if (x0 > x1) continue;
    // Shifted by left so that one canvas column indexes both rows: with left 100, column 102 reads
    // the cell's pixel 2.
    const Pixel* source = cell.image.scanLine(run.y) - left;
    Pixel* target = row(y);
    // The same text standing there already costs a comparison, nothing more.
    if (std::memcmp(target + x0, source + x0, sizeof(Pixel) * static_cast<std::size_t>(x1 - x0 + 1)) == 0) continue;
    while (x0 <= x1 && target[x0] == source[x0]) ++x0;
    while (x1 >= x0 && target[x1] == source[x1]) --x1;
    std::copy(source + x0, source + x1 + 1, target + x0);
    changed(y, x0, x1);
    // Tells settle not to rely on its record for this row; without it, a shape drawn again over
    // the text could be skipped there and the text would stay.
    rowWritten_[static_cast<std::size_t>(y)] = 1;
  }
}

}  // namespace canvas
