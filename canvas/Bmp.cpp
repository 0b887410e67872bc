// BMP encoding: a BITMAPFILEHEADER, a BITMAPINFOHEADER, a colour table for
// the monochrome picture, then the rows from the bottom up, each padded to
// four bytes with zeros.
#include "Bmp.h"

#include <cstdint>

namespace canvas {

namespace {

// The pictures say 100 pixels per inch: a printed picture of a 1024-pixel
// screen comes out about 26 cm wide.
constexpr std::uint32_t kPixelsPerMetre = 3937;

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

bool IsWhite(Pixel p) { return (p & 0xFFFFFFu) == 0xFFFFFFu; }

}  // namespace

std::string EncodeBmp(const Image& picture, bool monochrome) {
  const auto width = static_cast<std::uint32_t>(picture.width());
  const auto height = static_cast<std::uint32_t>(picture.height());
  const std::uint32_t bitsPerPixel = monochrome ? 1 : 24;
  const std::uint32_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  const std::uint32_t colours = monochrome ? 2 : 0;
  const std::uint32_t headers = 14 + 40 + 4 * colours;
  const std::uint32_t imageBytes = rowBytes * height;

  std::string out;
  out.reserve(headers + imageBytes);
  out += "BM";
  Put32(out, headers + imageBytes);
  Put32(out, 0);  // reserved
  Put32(out, headers);
  Put32(out, 40);  // BITMAPINFOHEADER
  Put32(out, width);
  Put32(out, height);  // positive: bottom-up
  Put16(out, 1);       // planes
  Put16(out, bitsPerPixel);
  Put32(out, 0);  // BI_RGB
  Put32(out, imageBytes);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, colours);
  Put32(out, colours);
  if (monochrome) {
    Put32(out, 0x000000);  // 0: black
    Put32(out, 0xFFFFFF);  // 1: white
  }
  for (int y = picture.height() - 1; y >= 0; --y) {
    const Pixel* row = picture.scanLine(y);
    const std::size_t start = out.size();
    if (monochrome) {
      for (std::uint32_t x = 0; x < width; x += 8) {
        unsigned byte = 0;
        for (std::uint32_t bit = 0; bit < 8 && x + bit < width; ++bit) {
          if (IsWhite(row[x + bit])) byte |= 0x80u >> bit;
        }
        out.push_back(static_cast<char>(byte));
      }
    } else {
      for (std::uint32_t x = 0; x < width; ++x) {
        out.push_back(static_cast<char>(row[x] & 0xFF));          // blue
        out.push_back(static_cast<char>((row[x] >> 8) & 0xFF));   // green
        out.push_back(static_cast<char>((row[x] >> 16) & 0xFF));  // red
      }
    }
    out.append(rowBytes - (out.size() - start), '\0');
  }
  return out;
}

}  // namespace canvas
