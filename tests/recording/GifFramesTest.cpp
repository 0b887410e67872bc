// From pictures to GIF frames: the palette with its see-through index, and
// the smallest rectangle that turns one picture into the next.
#include "recording/GifFrames.h"

#include <gtest/gtest.h>

using canvas::Image;
using canvas::Pixel;
using canvas::Rect;
using gif::Palette;

namespace {

// Pixels are 0xAARRGGBB with full alpha; the palette holds the lower 24 bits, so kYellow appears
// there as 0xFFFF00.
constexpr Pixel kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kYellow = 0xFFFFFF00, kBlue = 0xFF0000FF;

}  // namespace

TEST(GifPaletteTest, KeepsEachColourOnceAndPutsTheSeeThroughIndexLast) {
  // The repeats of white and black add nothing: the colours take indices 0 to 3 in order of first
  // appearance and the see-through index follows as 4, which makes five entries.
  const Palette palette({kWhite, kBlack, kWhite, kYellow, kBlue, kBlack});
  ASSERT_EQ(palette.rgb().size(), 5u);
  EXPECT_EQ(palette.rgb()[2], 0xFFFF00u);
  EXPECT_EQ(palette.transparent(), 4);
  EXPECT_EQ(palette.indexOf(kYellow), 2);
  // Yellow is 15 away in red and in green, closer than the other entries; 0x10 of blue on the next
  // line is nearest to black at index 1.
  EXPECT_EQ(palette.indexOf(0xFFF0F000), 2) << "an unknown colour: the nearest";
  EXPECT_EQ(palette.indexOf(0xFF000010), 1);

  std::vector<Pixel> many;
  // These 300 colours are all distinct, more than one-byte indices can name, and the see-through
  // index must still find a place.
  for (Pixel i = 0; i < 300; ++i) many.push_back(0xFF000000 | i);
  const Palette full(many);
  EXPECT_EQ(full.rgb().size(), 256u) << "255 colours and the see-through index";
  EXPECT_EQ(full.transparent(), 255);
}

TEST(GifFrameMakerTest, TheSmallestRectangleWithWhatStaysSeeThrough) {
  const Palette palette({kWhite, kBlack, kYellow, kBlue});
  const int see = palette.transparent();
  const Image before(40, 30, kWhite);
  struct Change {
    int x, y;
    Pixel to;
  };
  struct Case {
    const char* name;
    std::vector<Change> changes;
    canvas::Region mayDiffer;  // where the canvas says the picture may have changed
    bool differs;
    Rect expected;
  };
  const Case cases[] = {
      {"nothing changed", {}, {{0, 0, 40, 30}}, false, {}},
      {"one pixel", {{5, 7, kYellow}}, {{0, 0, 40, 30}}, true, {5, 7, 1, 1}},
      {"two corners far apart", {{2, 28, kBlue}, {37, 1, kBlack}}, {{0, 0, 40, 30}}, true, {2, 1, 36, 28}},
      {"in two parts", {{2, 28, kBlue}, {37, 1, kBlack}}, {{0, 20, 10, 10}, {30, 0, 10, 10}}, true, {2, 1, 36, 28}},
      {"in overlapping parts", {{5, 7, kYellow}, {6, 7, kBlue}}, {{0, 0, 10, 10}, {4, 4, 20, 20}}, true, {5, 7, 2, 1}},
      {"a change outside the parts is not looked for", {{5, 7, kYellow}}, {{10, 10, 20, 20}}, false, {}},
      {"a part beyond the picture", {{39, 29, kBlue}}, {{30, 20, 100, 100}}, true, {39, 29, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A maker compares with the picture it was given before, so each case starts a new one and
    // primes it with the white picture.
    gif::FrameMaker maker(40, 30);
    std::vector<std::uint8_t> indices;
    Rect changed;
    ASSERT_TRUE(maker.next(before, {before.rect()}, palette, indices, changed)) << "the first frame is whole";
    EXPECT_EQ(changed, before.rect());
    Image after = before;
    for (const Change& change : c.changes) after.setPixel(change.x, change.y, change.to);
    indices = {42};
    changed = {-1, -1, -1, -1};
    ASSERT_EQ(maker.next(after, c.mayDiffer, palette, indices, changed), c.differs);
    if (!c.differs) {
      EXPECT_EQ(indices, std::vector<std::uint8_t>{42}) << "untouched";
      continue;
    }
    EXPECT_EQ(changed, c.expected);
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(changed.width * changed.height));
    for (int y = 0; y < changed.height; ++y) {
      for (int x = 0; x < changed.width; ++x) {
        const Pixel now = after.pixel(changed.x + x, changed.y + y);
        // Between the two far corners the rectangle holds 36 x 28 = 1,008 indices, and just two of
        // them name a colour.
        const int expected = now == before.pixel(changed.x + x, changed.y + y) ? see : palette.indexOf(now);
        EXPECT_EQ(indices[static_cast<std::size_t>(y * changed.width + x)], expected) << x << "," << y;
      }
    }
    // Searching the whole picture again finds nothing only if the maker has taken over the new
    // picture as its base.
    EXPECT_FALSE(maker.next(after, {after.rect()}, palette, indices, changed)) << "the file shows the picture now";
  }
}
