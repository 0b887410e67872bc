// The window's own pixels, as the Windows backend and the page keep them:
// the picture's changed parts copied in, enlarged by the scale, white
// beyond the picture, in the byte order the system shows.
#include "window/FensterGraf.h"
#include "window/Surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using FensterGraf::Surface;

constexpr canvas::DeviceColor kRed = canvas::MakeDeviceColor(200, 10, 30);

// The pixel a surface of `order` holds for a device colour.
canvas::Pixel Expected(canvas::DeviceColor colour, Surface::Order order) {
  const canvas::Pixel p = canvas::ToPixel(colour);
  if (order == Surface::Order::Picture) return p;
  return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

}  // namespace

TEST(SurfaceTest, ChangedPartsArriveEnlargedInTheSystemsOrderWithAWhiteMargin) {
  struct Case {
    const char* name;
    Surface::Order order;
    int scale;
  };
  const Case cases[] = {
      {"the picture's order, unscaled", Surface::Order::Picture, 1},
      {"the page's order, unscaled", Surface::Order::Page, 1},
      {"the picture's order, scale 3", Surface::Order::Picture, 3},
      {"the page's order, scale 2", Surface::Order::Page, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FensterGraf::PixelScale = c.scale;
    canvas::Canvas picture(10, 8);  // a window 2 pixels wider and higher than the enlarged picture
    const int width = 10 * c.scale + 2, height = 8 * c.scale + 2;
    std::vector<canvas::Pixel> pixels(static_cast<std::size_t>(width * height), 0x12345678u);
    Surface surface(c.order);
    surface.Attach(pixels.data(), width, height, picture);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; };
    EXPECT_EQ(at(width - 1, height - 1), Expected(canvas::kWhite, c.order)) << "the margin";
    EXPECT_EQ(at(0, 0), Expected(picture.pixel(0, 0), c.order)) << "the picture";

    picture.setPixel(4, 5, kRed);
    const std::vector<canvas::Rect> shown = surface.CopyChanges(picture);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains({4 * c.scale, 5 * c.scale, c.scale, c.scale})) << "the window's part to show";
    for (int dy = 0; dy < c.scale; ++dy)
      for (int dx = 0; dx < c.scale; ++dx) EXPECT_EQ(at(4 * c.scale + dx, 5 * c.scale + dy), Expected(kRed, c.order));
    EXPECT_EQ(at(4 * c.scale + c.scale, 5 * c.scale), Expected(picture.pixel(5, 5), c.order)) << "its neighbour";
    EXPECT_TRUE(surface.CopyChanges(picture).empty()) << "nothing changed since";
  }
  FensterGraf::PixelScale = 1;
}
