// canvas/ - the portable canvas, the same on every system: an image with
// its pen, brush and font, the shapes and the span queue that fills them,
// text kept as cells, the changed areas, the enlargement for --scale and BMP
// encoding.  It uses nothing of the program's; a backend gives it fonts
// (FontFace::Open).
//
// Canvas: the program's drawing surface.  It holds the picture in an
// offscreen image together with the pen, brush and font state the kernel
// draws with, and draws with exact pixel rules:
//   - rectangle fills and ellipses exclude their right and bottom edges;
//   - a line's end point is not painted;
//   - polygons fill by the alternate (odd-even) rule, sampling pixel centres;
//   - shapes and text are never anti-aliased.
// Shapes are queued and settled together as soon as anything else happens
// or anyone looks at the picture, so a pixel painted over several times
// costs one write.  Every write compares before it paints and records what
// really changed, so a window can repaint only that; texts are rendered once
// and kept.  The canvas works without any window.
#pragma once

#include "DirtyArea.h"
#include "Image.h"
#include "SpanQueue.h"
#include "Types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace canvas {

enum class PenStyle : std::uint8_t { Solid, Clear };
enum class BrushStyle : std::uint8_t { Solid, Clear };

struct TextSize {
  int width;
  int height;
};

// The canvas font: a face name as the program names it ("Courier"), a
// character height in pixels and a weight.
struct FontSpec {
  std::string face = "System";
  int pixelHeight = 13;
  bool bold = false;
  bool operator==(const FontSpec&) const = default;
};

class TextRenderer;
struct TextCell;

class Canvas {
 public:
  Canvas(int width, int height, DeviceColor background = kWhite);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Size of the image and of the client area it serves.  The client area
  // may be smaller than the image (a window smaller than the screen).
  int width() const { return width_; }
  int height() const { return height_; }
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }
  void setClientSize(int width, int height);
  // Grows the image to at least the given size; new pixels take the background.
  void ensureSize(int width, int height);

  DeviceColor background() const { return background_; }

  // Pen, brush and font state, read and changed freely by the kernel.
  DeviceColor penColor = kBlack;
  PenStyle penStyle = PenStyle::Solid;
  DeviceColor brushColor = kWhite;
  BrushStyle brushStyle = BrushStyle::Solid;
  DeviceColor fontColor = kBlack;
  FontSpec font;

  // Fills columns left..right-1 and rows top..bottom-1 with the brush colour.
  void fillRect(int left, int top, int right, int bottom);
  // Fills the same area with the given colour, whatever the brush says.
  void fillRectWith(int left, int top, int right, int bottom, DeviceColor color);
  // Two-point polyline in the pen colour; the end point is not painted.
  void polyline(int x1, int y1, int x2, int y2);
  // Closed polygon: odd-even fill with the brush, outline with the pen.
  void polygon(const Point* points, int count);
  // Ellipse inscribed in the box left..right-1, top..bottom-1: filled with
  // the brush, outlined with the pen.
  void ellipse(int left, int top, int right, int bottom);

  void setPixel(int x, int y, DeviceColor color);
  // The colour at (x, y); black outside the image.
  DeviceColor pixel(int x, int y) const;

  // Width and height of a text (UTF-8; bytes that are no UTF-8 are taken as
  // Latin-1) in the current font.
  TextSize textExtent(const std::string& text) const;
  // Writes a text with its top-left corner at (x, y) in the font colour; an
  // opaque brush paints the text's cell first, a clear brush leaves it.
  void textOut(int x, int y, const std::string& text);

  // Draws an image unscaled with its top-left corner at (x, y).
  void drawImage(int x, int y, const Image& picture);
  // Copy of the inclusive rectangle left..right, top..bottom; pixels outside
  // the image come out black.
  Image copyRect(int left, int top, int right, int bottom) const;

  // The picture, with every shape drawn so far in it.
  const Image& image() const {
    settled();
    return image_;
  }

  // The area changed since the last call, handed over and forgotten.
  Region takeDirty();
  // A number that grows with every change of the picture.
  std::uint64_t changeCount() const {
    settled();
    return changes_;
  }
  // The tiles changed after `since` (a changeCount() taken before), those
  // side by side in a row as one rectangle.  Unlike takeDirty() it hands
  // nothing over: the window and a recording each follow the changes at
  // their own pace.
  Region changedSince(std::uint64_t since) const;

 private:
  void markDirty(const Rect& rect);
  // Makes the image writable and takes its row addresses; every drawing
  // operation calls it first.
  void prepare();
  Pixel* row(int y) { return bits_ + static_cast<std::ptrdiff_t>(y) * width_; }
  // Queues columns x0..x1 of row y (clipped) for the colour.
  void spanWith(int y, int x0, int x1, DeviceColor color);
  // Queues one pixel (clipped).
  void plot(int x, int y, DeviceColor color);
  // Paints the queued shapes into the image.
  void settle();
  // The same for readers: the picture they see is the one eager painting
  // would give, so reading stays logically const.
  void settled() const { const_cast<Canvas*>(this)->settle(); }
  // Sets columns x0..x1 (within the image) of row y, recording what really changed.
  void paintSpan(int y, int x0, int x1, Pixel value);
  // The same, leaving out the columns the previous settling is known to
  // have set to this value already; `known` runs over that row's pieces.
  void paintUnknown(int y, int x0, int x1, Pixel value, const SpanQueue::Span* known, const SpanQueue::Span* end);
  // Forgets what the previous settling painted.
  void forgetSettled() { settled_.clear(); }

  // Records a change of columns x0..x1 in row y.
  void changed(int y, int x0, int x1) {
    dirty_.addSpan(y, x0, x1);
    ++changes_;
    std::uint64_t* tiles = &tileChanged_[static_cast<std::size_t>(y / kTileHeight) * static_cast<std::size_t>(tilesAcross_)];
    for (int t = x0 / kTileWidth; t <= x1 / kTileWidth; ++t) tiles[t] = changes_;
  }
  // Copies the painted pixels of a text cell whose image's top-left lies at
  // (left, top), within the clip rectangle.
  void blitCell(const TextCell& cell, int left, int top, const Rect& clip);

  Image image_;
  Pixel* bits_ = nullptr;  // the image's pixels, valid after prepare()
  int width_ = 0;
  int height_ = 0;
  DeviceColor background_;
  int clientWidth_;
  int clientHeight_;
  DirtyArea dirty_;
  SpanQueue queued_;  // shape spans not yet in the image
  // What the previous settling painted, row by row, and the rows something
  // else wrote since: a picture's unmoved parts are then neither compared
  // nor written again.
  std::vector<SpanQueue::Span> settled_;
  std::vector<std::uint8_t> rowWritten_;
  TextRenderer* text_;

  // When each tile of the picture last changed, counted in changes: a text
  // written again where it already stands is copied only into the tiles
  // that changed since, and not even compared elsewhere.
  static constexpr int kTileWidth = 64;
  static constexpr int kTileHeight = 16;
  std::uint64_t changes_ = 0;
  int tilesAcross_ = 0;
  std::vector<std::uint64_t> tileChanged_;
  struct TextMemo {
    std::uint64_t cellId = 0;
    int x = 0, y = 0;
    std::uint64_t written = 0;  // the change count right after it was written
  };
  std::array<TextMemo, 16> textMemo_{};
  std::size_t nextMemo_ = 0;
};

}  // namespace canvas
