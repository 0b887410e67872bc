// Integer enlargement: every picture pixel becomes an n x n block, exactly.
#include "platform/Enlarge.h"

#include <gtest/gtest.h>

namespace {

// A picture whose every pixel has a colour of its own.
QImage Numbered(int width, int height) {
  QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 20, y * 20, 100));
  return picture;
}

}  // namespace

TEST(EnlargeTest, EveryPixelBecomesABlockAndNothingElseIsTouched) {
  const QImage picture = Numbered(7, 5);
  for (int n : {1, 2, 3, 4}) {
    QImage screen(7 * n + 2, 5 * n + 1, QImage::Format_ARGB32_Premultiplied);  // a margin beyond the picture
    screen.fill(qRgb(1, 2, 3));
    const QRect part(2, 1, 3, 3);
    platform::EnlargeInto(picture, part, screen, n);
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        const QPoint source(x / n, y / n);
        const QRgb expected = part.contains(source) ? picture.pixel(source) : qRgb(1, 2, 3);
        ASSERT_EQ(screen.pixel(x, y), expected) << "n " << n << " at " << x << "," << y;
      }
    }
  }
}

TEST(EnlargeTest, BlocksAreCutAtTheTargetsEdge) {
  const QImage picture = Numbered(4, 4);
  QImage screen(10, 7, QImage::Format_ARGB32_Premultiplied);  // 3 x 3 blocks: the last ones are cut
  screen.fill(0);
  platform::EnlargeInto(picture, picture.rect(), screen, 3);
  EXPECT_EQ(screen.pixel(9, 6), picture.pixel(3, 2));
  EXPECT_EQ(screen.pixel(8, 5), picture.pixel(2, 1));
  platform::EnlargeInto(picture, QRect(-2, -2, 3, 3), screen, 3);  // only (0, 0) lies in the picture
  EXPECT_EQ(screen.pixel(0, 0), picture.pixel(0, 0));
}

TEST(EnlargeTest, TheSourceOfAScreenRectangleCoversIt) {
  struct Case {
    QRect screen;
    int n;
    QRect source;
  };
  const Case cases[] = {
      {QRect(0, 0, 4, 4), 2, QRect(0, 0, 2, 2)},
      {QRect(1, 1, 2, 2), 2, QRect(0, 0, 2, 2)},  // straddles four blocks
      {QRect(5, 7, 1, 1), 3, QRect(1, 2, 1, 1)},
      {QRect(5, 7, 10, 3), 1, QRect(5, 7, 10, 3)},
      {QRect(-3, -1, 2, 2), 2, QRect(-2, -1, 2, 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SourceOf(c.screen, c.n), c.source) << c.n;
}
