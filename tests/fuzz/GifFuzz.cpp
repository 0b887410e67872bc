// libFuzzer target for the GIF writer: a small frame made from the input,
// a rectangle of it written as one GIF frame with a see-through index, read
// back by giflib's decoder, must give the very indices and place written,
// and the codes must be giflib's own encoder's.
#include "recording/GifFile.h"
#include "support/Giflib.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  // The first bytes: the screen, the rectangle, the code size and the
  // see-through index (none when the byte is high).
  const int screenWidth = 1 + data[0] % 160, screenHeight = 1 + data[1] % 160;
  const int left = data[2] % screenWidth, top = data[3] % screenHeight;
  const int width = 1 + data[4] % (screenWidth - left), height = 1 + data[5] % (screenHeight - top);
  const int minCodeSize = 2 + data[6] % 7;
  const int symbols = 1 << minCodeSize;
  const int transparent = data[7] >= 0xF0 ? -1 : data[7] % symbols;
  // The rest, read round and round, fills the rectangle: a byte with its
  // high bit set is a run of the see-through index (up to 2,033 long, so
  // that runs cross rows and the table's clearing), any other one index.
  std::vector<std::uint8_t> screen(static_cast<std::size_t>(screenWidth) * screenHeight, 0);
  const std::uint8_t* rest = data + 8;
  const std::size_t restSize = size - 8;
  std::size_t at = 0;
  int run = 0;
  const int runIndex = transparent >= 0 ? transparent : 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t& pixel = screen[static_cast<std::size_t>(top + y) * screenWidth + left + x];
      if (run > 0) {
        pixel = static_cast<std::uint8_t>(runIndex);
        --run;
        continue;
      }
      const std::uint8_t b = restSize > 0 ? rest[at++ % restSize] : 0;
      if ((b & 0x80) != 0) {
        run = (b & 0x7F) * 16;
        pixel = static_cast<std::uint8_t>(runIndex);
      } else {
        pixel = static_cast<std::uint8_t>(b % symbols);
      }
    }
  }
  const gif::IndexedImage part{screen.data() + static_cast<std::size_t>(top) * screenWidth + left, width,
                                         height, screenWidth};

  std::vector<std::uint32_t> palette(static_cast<std::size_t>(symbols));
  for (int i = 0; i < symbols; ++i) palette[static_cast<std::size_t>(i)] = (static_cast<std::uint32_t>(i) * 0x010203u) & 0xFFFFFF;
  std::vector<std::uint8_t> file;
  gif::Writer writer;
  writer.Begin(screenWidth, screenHeight, palette, file);
  writer.Add({part, left, top, 2, transparent}, file);
  gif::Writer::End(file);

  const giflib::File read = giflib::Decode(file);
  if (!read.ok || read.frames.size() != 1) std::abort();
  const giflib::Frame& frame = read.frames[0];
  if (frame.left != left || frame.top != top || frame.width != width || frame.height != height) std::abort();
  if (frame.transparent != transparent || read.palette != palette) std::abort();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (frame.indices[static_cast<std::size_t>(y) * width + x] != part.indices[y * part.stride + x]) std::abort();
    }
  }
  std::vector<std::uint8_t> ours;
  gif::LzwCoder coder;
  coder.Encode(part, minCodeSize, transparent, ours);
  if (ours != giflib::CodedByGiflib(part, minCodeSize)) std::abort();
  return 0;
}
