#include "GifFile.h"

#include <algorithm>


namespace gif {

namespace {

void PutWord(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutBytes(std::vector<std::uint8_t>& out, const char* bytes, std::size_t count) {
  out.insert(out.end(), bytes, bytes + count);
}

}  // namespace

void Writer::Begin(int width, int height, const std::vector<std::uint32_t>& palette, std::vector<std::uint8_t>& out) {
  const int colors = std::clamp(static_cast<int>(palette.size()), 1, 256);
  int tableBits = 1;  // the palette is stored with 2^tableBits entries
  while ((1 << tableBits) < colors) ++tableBits;
  minCodeSize_ = MinCodeSize(1 << tableBits);

  PutBytes(out, "GIF89a", 6);
  PutWord(out, width);
  PutWord(out, height);
  out.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | (tableBits - 1)));  // a global table of 8-bit colours
  out.push_back(0);                                                          // background: index 0
  out.push_back(0);                                                          // square pixels
  for (int i = 0; i < (1 << tableBits); ++i) {
    const std::uint32_t rgb = i < colors ? palette[static_cast<std::size_t>(i)] : 0;
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb));
  }
  // The application extension that players read as "loop forever".
  out.insert(out.end(), {0x21, 0xFF, 0x0B});
  PutBytes(out, "NETSCAPE2.0", 11);
  out.insert(out.end(), {0x03, 0x01, 0x00, 0x00, 0x00});
}

void Writer::Add(const Frame& frame, std::vector<std::uint8_t>& out) {
  // Graphic control: kept in place under the next frame (disposal 1), the
  // delay, and the transparent index if there is one.
  const bool transparent = frame.transparent >= 0 && frame.transparent < 256;
  out.insert(out.end(), {0x21, 0xF9, 0x04, static_cast<std::uint8_t>(1 << 2 | (transparent ? 1 : 0))});
  PutWord(out, std::clamp(frame.delay, 0, 0xFFFF));
  out.push_back(static_cast<std::uint8_t>(transparent ? frame.transparent : 0));
  out.push_back(0);
  // The image: its rectangle, no table of its own, its coded indices.
  out.push_back(0x2C);
  PutWord(out, frame.left);
  PutWord(out, frame.top);
  PutWord(out, frame.part.width);
  PutWord(out, frame.part.height);
  out.push_back(0);
  coder_.Encode(frame.part, minCodeSize_, transparent ? frame.transparent : -1, out);
}

void Writer::End(std::vector<std::uint8_t>& out) { out.push_back(0x3B); }

}  // namespace gif
