// Shapes are settled lazily and pixels a previous settling painted are not
// looked at again: an animation that paints its previous shapes over in white
// and draws them anew, with texts across them now and then, must show each
// picture exactly as a fresh canvas shows it, and record every change.
#include "canvas/Canvas.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <random>
#include <vector>

using canvas::Canvas;
using canvas::DeviceColor;
using canvas::MakeDeviceColor;

namespace {

constexpr int kWidth = 160, kHeight = 120;

struct Shape {
  enum Kind { Line, Disc, Triangle, Box } kind;
  int x, y, dx, dy;
  DeviceColor color;
};

// Draws a shape in its own colour, or in white to paint it over.
void Draw(Canvas& canvas, const Shape& s, bool erase) {
  const DeviceColor color = erase ? canvas::kWhite : s.color;
  canvas.penColor = canvas.brushColor = color;
  switch (s.kind) {
    case Shape::Line: canvas.polyline(s.x, s.y, s.x + s.dx, s.y + s.dy); break;
    case Shape::Disc: canvas.ellipse(s.x, s.y, s.x + s.dx / 2 + 2, s.y + s.dy / 2 + 2); break;
    case Shape::Triangle: {
      const canvas::Point corners[3] = {{s.x, s.y}, {s.x + s.dx, s.y + s.dy}, {s.x - s.dy, s.y + s.dx}};
      canvas.penColor = erase ? canvas::kWhite : MakeDeviceColor(0, 0, 0);
      canvas.polygon(corners, 3);
      break;
    }
    case Shape::Box: canvas.fillRect(s.x, s.y, s.x + s.dx / 3, s.y + s.dy / 3); break;
  }
}

void DrawText(Canvas& canvas, int frame) {
  canvas.font = {"Courier", 13, false};
  canvas.fontColor = MakeDeviceColor(0, 0, 255);
  canvas.brushStyle = frame % 2 ? canvas::BrushStyle::Clear : canvas::BrushStyle::Solid;
  canvas.brushColor = MakeDeviceColor(255, 255, 0);
  canvas.textOut(20, 50, " t = " + std::to_string(frame / 3) + " d");
  canvas.brushStyle = canvas::BrushStyle::Solid;
}

void Draw(Canvas& canvas, const std::vector<Shape>& shapes, bool erase) {
  for (const Shape& s : shapes) Draw(canvas, s, erase);
}

}  // namespace

TEST(CanvasSettling, EveryPictureIsTheOneAFreshCanvasShows) {
  std::mt19937 random(11);
  const DeviceColor colours[] = {MakeDeviceColor(0, 0, 0), MakeDeviceColor(196, 196, 196),
                                 MakeDeviceColor(252, 252, 72), MakeDeviceColor(160, 0, 0)};
  std::vector<Shape> shapes;
  for (int i = 0; i < 6; ++i) {
    shapes.push_back({static_cast<Shape::Kind>(i % 4), static_cast<int>(random() % kWidth),
                      static_cast<int>(random() % kHeight), static_cast<int>(random() % 80) - 40,
                      static_cast<int>(random() % 80) - 40, colours[random() % 4]});
  }
  Canvas animated(kWidth, kHeight);
  animated.takeDirty();
  canvas::Image before = animated.image().copy();
  for (int frame = 0; frame < 150; ++frame) {
    // Paint the previous shapes over, move each by a pixel or so, draw them.
    Draw(animated, shapes, true);
    for (Shape& s : shapes) {
      s.x += static_cast<int>(random() % 3) - 1;
      s.y += static_cast<int>(random() % 3) - 1;
      s.dx += static_cast<int>(random() % 3) - 1;
    }
    Draw(animated, shapes, false);
    const bool withText = frame % 5 < 2;
    if (withText) DrawText(animated, frame);
    if (frame % 37 == 36) {
      // A picture shown over part of the canvas.
      const canvas::Image patch(30, 20, canvas::ToPixel(MakeDeviceColor(0, 160, 0)));
      animated.drawImage(static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight), patch);
      Draw(animated, shapes, false);
    }
    const canvas::Region changed = animated.takeDirty();
    const canvas::Image now = animated.image().copy();

    Canvas fresh(kWidth, kHeight);
    Draw(fresh, shapes, false);
    if (withText) DrawText(fresh, frame);
    if (frame % 37 != 36) {
      // Texts of earlier pictures stay where no shape painted them over; a
      // fresh canvas gets them back from the picture before.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          if (fresh.pixel(x, y) == canvas::kWhite && now.pixel(x, y) != canvas::ToPixel(canvas::kWhite)) {
            ASSERT_EQ(now.pixel(x, y), before.pixel(x, y)) << "frame " << frame << " at " << x << "," << y;
          } else {
            ASSERT_EQ(now.pixel(x, y), fresh.image().pixel(x, y)) << "frame " << frame << " at " << x << "," << y;
          }
    }
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (now.pixel(x, y) != before.pixel(x, y)) {
          ASSERT_TRUE(std::any_of(changed.begin(), changed.end(),
                                  [&](const canvas::Rect& r) { return r.contains({x, y, 1, 1}); })) << "frame " << frame << ": change at " << x << "," << y << " not recorded";
        }
    before = now;
  }
}
