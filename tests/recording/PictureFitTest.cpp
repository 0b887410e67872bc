// A screen that changes size while it is recorded: the picture at the
// recording's size, centred on white, scaled down when larger, with its
// thin lines kept; and later changes fitted where they happened.
#include "recording/PictureFit.h"

#include <gtest/gtest.h>

using canvas::Image;
using canvas::Pixel;
using canvas::Rect;
using canvas::Region;
using gif::PictureFit;

namespace {

constexpr Pixel kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kYellow = 0xFFFFFF00;

// A shown picture: yellow, with a black frame one pixel wide, in the
// top-left corner of an image that may be larger (the canvas only grows).
Image Shown(int width, int height, int imageWidth, int imageHeight) {
  Image image(imageWidth, imageHeight, kBlack);  // what lies outside the shown part must never appear
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, x == 0 || y == 0 || x == width - 1 || y == height - 1 ? kBlack : kYellow);
  return image;
}

// The bounding box of the pixels that are not white.
Rect Drawn(const Image& picture) {
  Rect box;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != kWhite) box = box.united({x, y, 1, 1});
  return box;
}

}  // namespace

TEST(PictureFitTest, EachScreenSizeLandsWholeAndCentredInTheRecordingsSize) {
  struct Case {
    const char* what;
    int width, height, imageWidth, imageHeight;
    Rect drawn;  // in the 40 x 30 recording
  };
  const Case cases[] = {
      {"smaller, as a window leaving full screen", 20, 10, 40, 30, {10, 10, 20, 10}},
      {"larger, as a screen turned wide", 80, 30, 80, 30, {0, 7, 40, 15}},
      {"turned upright", 30, 60, 40, 60, {12, 0, 15, 30}},
      {"the same size on a grown canvas", 40, 30, 80, 60, {0, 0, 40, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureFit fit(40, 30);
    Region changed{{0, 0, c.imageWidth, c.imageHeight}};
    const Image& fitted = fit.fit(Shown(c.width, c.height, c.imageWidth, c.imageHeight), c.width, c.height, changed);
    ASSERT_EQ(fitted.width(), 40);
    ASSERT_EQ(fitted.height(), 30);
    EXPECT_EQ(Drawn(fitted), c.drawn);
    EXPECT_EQ(changed, Region{fitted.rect()}) << "a new size is handed over whole";
    // The frame one pixel wide survives the scaling on every side.
    for (const auto& [x, y] : {std::pair{c.drawn.left(), c.drawn.y + c.drawn.height / 2},
                               std::pair{c.drawn.right(), c.drawn.y + c.drawn.height / 2},
                               std::pair{c.drawn.x + c.drawn.width / 2, c.drawn.top()},
                               std::pair{c.drawn.x + c.drawn.width / 2, c.drawn.bottom()}}) {
      EXPECT_EQ(fitted.pixel(x, y), kBlack) << x << "," << y;
    }
    EXPECT_EQ(fitted.pixel(c.drawn.x + c.drawn.width / 2, c.drawn.y + c.drawn.height / 2), kYellow);
  }
}

TEST(PictureFitTest, APictureOfTheRecordingsSizeGoesThroughAsItIs) {
  PictureFit fit(40, 30);
  const Image picture = Shown(40, 30, 40, 30);
  Region changed{{3, 4, 5, 6}};
  EXPECT_EQ(&fit.fit(picture, 40, 30, changed), &picture);
  EXPECT_EQ(changed, (Region{{3, 4, 5, 6}}));
}

TEST(PictureFitTest, ALaterChangeIsFittedWhereItHappened) {
  for (const auto& [width, height] : {std::pair{20, 10}, std::pair{80, 60}}) {
    SCOPED_TRACE(width);
    PictureFit fit(40, 30);
    Image shown = Shown(width, height, width, height);
    Region all{shown.rect()};
    fit.fit(shown, width, height, all);
    // A black spot of 2 x 2 in the middle of the shown picture.
    const Rect spot{width / 2, height / 2, 2, 2};
    for (int y = spot.top(); y <= spot.bottom(); ++y)
      for (int x = spot.left(); x <= spot.right(); ++x) shown.setPixel(x, y, kBlack);
    Region changed{spot};
    const Image fitted = fit.fit(shown, width, height, changed);
    ASSERT_FALSE(changed.empty());
    Rect landed;
    for (const Rect& r : changed) landed = landed.united(r);
    EXPECT_LT(landed.width * landed.height, 40 * 30 / 4) << "only around the change";
    PictureFit fresh(40, 30);
    Region whole{shown.rect()};
    EXPECT_EQ(fitted, fresh.fit(shown, width, height, whole)) << "as if fitted whole";
  }
}
