// The canvas's fonts rendered by GDI: metrics from the font, glyphs drawn
// white on black into a DIB section with anti-aliasing off, and copied into
// the canvas's image in the text colour wherever GDI painted.
#include "canvas/FontFace.h"
#include "platform/FontFaces.h"
#include "languages/Utf8.h"

#include "platform/win32/ShapedText.h"
#include "platform/win32/WindowsApi.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

using canvas::ToPixel;
using canvas::DeviceColor;
using canvas::FontFace;
using canvas::FontSpec;
using canvas::Image;
using canvas::Pixel;


namespace {

class GdiFontFace final : public FontFace {
 public:
  explicit GdiFontFace(const FontSpec& spec) {
    dc_ = CreateCompatibleDC(nullptr);
    // A negative height asks for the character height, which is what
    // pixelHeight means on every platform.
    font_ = CreateFontA(-std::max(spec.pixelHeight, 1), 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, ResolveFontFamily(spec.face).c_str());
    SelectObject(dc_, font_);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc_, &metrics);
    height_ = metrics.tmHeight;
    // TMPF_FIXED_PITCH set means the font is NOT fixed pitch.
    fixedPitch_ = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
    shaper_ = std::make_unique<TextShaper>(font_, std::max(spec.pixelHeight, 1), spec.bold);
  }
  ~GdiFontFace() override {
    shaper_.reset();  // before the font it shapes in
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    DeleteDC(dc_);
    DeleteObject(font_);
  }
  GdiFontFace(const GdiFontFace&) = delete;
  GdiFontFace& operator=(const GdiFontFace&) = delete;

  int height() const override { return height_; }
  bool fixedPitch() const override { return fixedPitch_; }
  int advance(char32_t c) override { return width(languages::Utf8Of(std::u32string(1, c))); }
  int width(const std::string& text) override {
    const std::u32string characters = languages::CodePoints(text);
    if (NeedsShaping(characters)) return shaper_->Width(characters);
    SIZE size{};
    const std::wstring wide = WideText(text);
    GetTextExtentPoint32W(dc_, wide.data(), static_cast<int>(wide.size()), &size);
    return size.cx;
  }

  void draw(const std::string& text, Image& image, int x, int y, DeviceColor color) override {
    if (image.isNull() || text.empty()) return;
    const int w = width(text) + 2 * height_, h = 3 * height_;  // room for overhanging glyphs
    if (!Scratch(w, h)) return;
    std::fill_n(scratchBits_, static_cast<std::size_t>(scratchWidth_) * scratchHeight_, 0u);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(255, 255, 255));
    const std::u32string characters = languages::CodePoints(text);
    if (NeedsShaping(characters)) {
      shaper_->Draw(dc_, characters, height_, height_);
    } else {
      const std::wstring wide = WideText(text);
      TextOutW(dc_, height_, height_, wide.data(), static_cast<int>(wide.size()));
    }
    GdiFlush();
    const Pixel value = ToPixel(color);
    for (int row = 0; row < h; ++row) {
      const int ty = y - height_ + row;
      if (ty < 0 || ty >= image.height()) continue;
      const std::uint32_t* in = scratchBits_ + static_cast<std::ptrdiff_t>(row) * scratchWidth_;
      Pixel* out = image.scanLine(ty);
      for (int col = 0; col < w; ++col) {
        const int tx = x - height_ + col;
        if ((in[col] & 0xFFFFFFu) != 0 && tx >= 0 && tx < image.width()) out[tx] = value;
      }
    }
  }

 private:
  // A white-on-black drawing surface of at least w x h, selected into the DC.
  bool Scratch(int w, int h) {
    if (bitmap_ != nullptr && w <= scratchWidth_ && h <= scratchHeight_) return true;
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    scratchWidth_ = std::max(w, scratchWidth_);
    scratchHeight_ = std::max(h, scratchHeight_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = scratchWidth_;
    info.bmiHeader.biHeight = -scratchHeight_;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    scratchBits_ = static_cast<std::uint32_t*>(bits);
    if (bitmap_ == nullptr) return false;
    SelectObject(dc_, bitmap_);
    return true;
  }

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  std::unique_ptr<TextShaper> shaper_;  // text in the scripts GDI neither shapes nor finds fonts for
  HBITMAP bitmap_ = nullptr;
  std::uint32_t* scratchBits_ = nullptr;
  int scratchWidth_ = 0;
  int scratchHeight_ = 0;
  int height_ = 0;
  bool fixedPitch_ = false;
};

}  // namespace

}  // namespace platform

namespace canvas {

std::unique_ptr<FontFace> FontFace::Open(const FontSpec& spec) { return std::make_unique<platform::GdiFontFace>(spec); }

}  // namespace canvas
