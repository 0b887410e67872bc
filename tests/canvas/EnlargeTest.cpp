// Integer enlargement: every picture pixel becomes an n x n block, exactly.
#include "canvas/Enlarge.h"

#include <gtest/gtest.h>

using canvas::Image;
using canvas::Pixel;
using canvas::Rect;

namespace {

Pixel Rgb(int r, int g, int b) { return canvas::ToPixel(canvas::MakeDeviceColor(r, g, b)); }

// A picture whose every pixel has a colour of its own.
Image Numbered(int width, int height) {
  Image picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, Rgb(x * 20, y * 20, 100));
  return picture;
}

canvas::PixelTarget Target(Image& screen) { return {screen.bits(), screen.width(), screen.height(), screen.width()}; }

}  // namespace

TEST(EnlargeTest, EveryPixelBecomesABlockAndNothingElseIsTouched) {
  const Image picture = Numbered(7, 5);
  for (int n : {1, 2, 3, 4}) {
    Image screen(7 * n + 2, 5 * n + 1, Rgb(1, 2, 3));  // a margin beyond the picture
    const Rect part{2, 1, 3, 3};
    canvas::EnlargeInto(picture, part, Target(screen), n);
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        const Rect source{x / n, y / n, 1, 1};
        const Pixel expected = part.contains(source) ? picture.pixel(source.x, source.y) : Rgb(1, 2, 3);
        ASSERT_EQ(screen.pixel(x, y), expected) << "n " << n << " at " << x << "," << y;
      }
    }
  }
}

TEST(EnlargeTest, BlocksAreCutAtTheTargetsEdge) {
  const Image picture = Numbered(4, 4);
  Image screen(10, 7, 0);  // 3 x 3 blocks: the last ones are cut
  canvas::EnlargeInto(picture, picture.rect(), Target(screen), 3);
  EXPECT_EQ(screen.pixel(9, 6), picture.pixel(3, 2));
  EXPECT_EQ(screen.pixel(8, 5), picture.pixel(2, 1));
  canvas::EnlargeInto(picture, Rect{-2, -2, 3, 3}, Target(screen), 3);  // only (0, 0) lies in the picture
  EXPECT_EQ(screen.pixel(0, 0), picture.pixel(0, 0));
}

TEST(EnlargeTest, TheSourceOfAScreenRectangleCoversIt) {
  struct Case {
    Rect screen;
    int n;
    Rect source;
  };
  const Case cases[] = {
      {{0, 0, 4, 4}, 2, {0, 0, 2, 2}},
      {{1, 1, 2, 2}, 2, {0, 0, 2, 2}},  // straddles four blocks
      {{5, 7, 1, 1}, 3, {1, 2, 1, 1}},
      {{5, 7, 10, 3}, 1, {5, 7, 10, 3}},
      {{-3, -1, 2, 2}, 2, {-2, -1, 2, 2}},
  };
  for (const Case& c : cases) EXPECT_TRUE(canvas::SourceOf(c.screen, c.n) == c.source) << c.n;
}
