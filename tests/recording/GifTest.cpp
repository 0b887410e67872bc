// The GIF writer against two independent decoders and one encoder: its LZW
// codes are giflib's, byte for byte, for pictures of every kind; giflib
// and Qt read its files back to the frames written, with their places,
// transparency, delays and endless loop.
#include "recording/GifFile.h"
#include "support/Giflib.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using gif::IndexedImage;

namespace {

// A picture of indices, made by a rule per pixel.
struct Picture {
  int width, height;
  std::vector<std::uint8_t> indices;
  Picture(int w, int h, const std::function<int(int, int)>& rule) : width(w), height(h) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) indices.push_back(static_cast<std::uint8_t>(rule(x, y)));
    }
  }
  IndexedImage image() const { return {indices.data(), width, height, width}; }
};

std::vector<std::uint8_t> CodedByUs(const IndexedImage& image, int minCodeSize, int runIndex) {
  std::vector<std::uint8_t> out;
  gif::LzwCoder coder;
  coder.Encode(image, minCodeSize, runIndex, out);
  return out;
}

// Mostly the transparent index 15, with a disc, lines and a few words of
// noise, as two pictures of the lesson differ.
int LessonLike(int x, int y) {
  const int dx = x - 300, dy = y - 200;
  if (dx * dx + dy * dy < 40 * 40) return 14;  // the Sun
  if (std::abs(y - x / 3) < 1) return 0;       // a shadow line
  if (y < 12 && x < 80) return (x * 7 + y * 3) % 5;  // the time line's digits
  return 15;
}

}  // namespace

TEST(GifCoderTest, CodesEveryKindOfPictureAsGiflibDoes) {
  std::mt19937 random(7);
  const auto noise = [&](int colors) { return [&random, colors](int, int) { return static_cast<int>(random() % colors); }; };
  // Runs of the transparent index 3, of lengths from 1 to 5,000, between
  // short stretches of noise: runs cross rows and the table's clearing.
  std::vector<int> runs;
  for (int i = 0; i < 4000; ++i) runs.push_back(i % 3 == 0 ? static_cast<int>(random() % 5000) + 1 : 1 + i % 7);
  std::size_t at = 0;
  int left = runs[0];
  const auto runsAndNoise = [&](int, int) {
    while (left == 0) left = runs[++at % runs.size()];
    --left;
    return at % 3 == 0 ? 3 : static_cast<int>(random() % 4);
  };
  struct Case {
    const char* name;
    Picture picture;
    int minCodeSize;
    int runIndex;
  };
  const Case cases[] = {
      {"one pixel", Picture(1, 1, [](int, int) { return 1; }), 2, 0},
      {"a pixel of every index", Picture(7, 5, [](int x, int y) { return (x + y) % 4; }), 2, 3},
      {"noise of 256 colours: many clearings", Picture(300, 200, noise(256)), 8, 15},
      {"noise of 16 colours, no run index", Picture(500, 90, noise(16)), 4, -1},
      {"all transparent, 1920 wide", Picture(1920, 300, [](int, int) { return 15; }), 4, 15},
      {"all transparent but the last pixel", Picture(1000, 400, [](int x, int y) { return x == 999 && y == 399 ? 2 : 15; }), 4, 15},
      {"the lesson's kind of frame", Picture(640, 400, LessonLike), 4, 15},
      {"the same without the run index", Picture(640, 400, LessonLike), 4, -1},
      {"runs and noise across rows and clearings", Picture(997, 1003, runsAndNoise), 2, 3},
      {"a run index that never comes", Picture(200, 50, [](int x, int) { return x % 3; }), 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IndexedImage image = c.picture.image();
    const std::vector<std::uint8_t> ours = CodedByUs(image, c.minCodeSize, c.runIndex);
    const std::vector<std::uint8_t> theirs = giflib::CodedByGiflib(image, c.minCodeSize);
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(ours.size(), theirs.size());
    EXPECT_TRUE(ours == theirs) << "the codes differ from giflib's";
  }
}

TEST(GifCoderTest, ReadsRowsAStrideApartAndCodesAgainAfterAnyPicture) {
  // A part of a larger picture: its rows lie 1,000 bytes apart.
  const Picture whole(1000, 300, LessonLike);
  const IndexedImage part{whole.indices.data() + 50 * 1000 + 250, 120, 200, 1000};
  const Picture copy(120, 200, [&](int x, int y) { return whole.indices[static_cast<std::size_t>(y + 50) * 1000 + x + 250]; });
  gif::LzwCoder coder;  // one coder for all: nothing of one picture may stay for the next
  const Picture noise(400, 300, [](int x, int y) { return (x * 31 + y * 17 + x * y) % 256; });
  std::vector<std::uint8_t> first, afterNoise, noiseBytes;
  coder.Encode(part, 4, 15, first);
  coder.Encode(noise.image(), 8, 0, noiseBytes);
  coder.Encode(part, 4, 15, afterNoise);
  EXPECT_TRUE(first == giflib::CodedByGiflib(copy.image(), 4));
  EXPECT_TRUE(afterNoise == first);
  EXPECT_TRUE(noiseBytes == giflib::CodedByGiflib(noise.image(), 8));
}

// Three frames: the whole screen, then two rectangles whose transparent
// pixels let the frame before show.
class GifFileTest : public testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;
  const std::vector<std::uint32_t> palette{0xFFFFFF, 0x000000, 0xFFFF00, 0x0000FF, 0xC0C0C0};  // 5: stored as 8
  const Picture background{kWidth, kHeight, [](int x, int y) { return (x / 8 + y / 8) % 2 == 0 ? 0 : 4; }};
  const Picture sun{20, 10, [](int x, int y) { return (x + y) % 5 == 0 ? 2 : 7; }};    // 7: see-through
  const Picture earth{6, 30, [](int x, int) { return x < 3 ? 3 : 1; }};               // no see-through pixel

  std::vector<std::uint8_t> Written() const {
    std::vector<std::uint8_t> bytes;
    gif::Writer writer;
    writer.Begin(kWidth, kHeight, palette, bytes);
    writer.Add({background.image(), 0, 0, 2, -1}, bytes);
    writer.Add({sun.image(), 30, 5, 2, 7}, bytes);
    writer.Add({earth.image(), 1, 17, 100, 7}, bytes);
    gif::Writer::End(bytes);
    return bytes;
  }

  // What the screen shows after each frame.
  std::vector<std::vector<std::uint32_t>> Shown() const {
    std::vector<std::uint32_t> screen(kWidth * kHeight);
    std::vector<std::vector<std::uint32_t>> shown;
    const auto lay = [&](const Picture& p, int left, int top, int transparent) {
      for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
          const int index = p.indices[static_cast<std::size_t>(y) * p.width + x];
          if (index != transparent) screen[static_cast<std::size_t>(top + y) * kWidth + left + x] = palette.at(index);
        }
      }
      shown.push_back(screen);
    };
    lay(background, 0, 0, -1);
    lay(sun, 30, 5, 7);
    lay(earth, 1, 17, 7);
    return shown;
  }
};

TEST_F(GifFileTest, GiflibReadsTheFramesAsWritten) {
  const giflib::File file = giflib::Decode(Written());
  ASSERT_TRUE(file.ok) << file.error;
  EXPECT_EQ(file.width, kWidth);
  EXPECT_EQ(file.height, kHeight);
  ASSERT_EQ(file.palette.size(), 8u);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file.palette.begin()));
  EXPECT_TRUE(file.loopsForever);
  struct Expected {
    const Picture* picture;
    int left, top, delay, transparent;
  };
  const Expected expected[] = {{&background, 0, 0, 2, -1}, {&sun, 30, 5, 2, 7}, {&earth, 1, 17, 100, 7}};
  ASSERT_EQ(file.frames.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const giflib::Frame& frame = file.frames[i];
    EXPECT_EQ(frame.left, expected[i].left);
    EXPECT_EQ(frame.top, expected[i].top);
    EXPECT_EQ(frame.width, expected[i].picture->width);
    EXPECT_EQ(frame.height, expected[i].picture->height);
    EXPECT_EQ(frame.delay, expected[i].delay);
    EXPECT_EQ(frame.transparent, expected[i].transparent);
    EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT);
    EXPECT_TRUE(frame.indices == expected[i].picture->indices);
  }
}

TEST_F(GifFileTest, QtShowsEachFrameOverTheOneBefore) {
  const std::vector<std::uint8_t> bytes = Written();
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
  EXPECT_EQ(reader.imageCount(), 3);
  EXPECT_EQ(reader.loopCount(), -1) << "forever";
  const auto shown = Shown();
  const int delays[] = {20, 20, 1000};  // milliseconds
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    const QImage frame = reader.read();
    ASSERT_FALSE(frame.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(frame.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(reader.nextImageDelay(), delays[i]);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        wrong += (frame.pixel(x, y) & 0xFFFFFF) != shown[i][static_cast<std::size_t>(y) * kWidth + x];
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}
