// The magnifier: where its inset stands on screens of every shape, that it
// leaves no trace when it goes, and that it shows the step at which the
// mark crosses a line, which the picture itself does not.
#include "support/SimulationFixture.h"

#include <cmath>
#include <limits>

using namespace Simulation;
using canvas::Rect;

namespace {

// The client area's pixels, row by row.
std::vector<canvas::DeviceColor> Pixels(const canvas::Canvas& canvas) {
  std::vector<canvas::DeviceColor> pixels;
  for (int y = 0; y <= KernGraf::MaxY(); ++y)
    for (int x = 0; x <= KernGraf::MaxX(); ++x) pixels.push_back(canvas.pixel(x, y));
  return pixels;
}

// The picture of the present moment, drawn afresh, with the magnifier or
// without.
std::vector<canvas::DeviceColor> PictureAt(canvas::Canvas& canvas, double modelTime, bool magnifier) {
  State.ModelTime = modelTime;
  State.MagnifierShown = magnifier;
  RedrawCurrentPicture();
  return Pixels(canvas);
}

// The bounding box of the pixels in which two pictures of the client area
// differ.
Rect Difference(const std::vector<canvas::DeviceColor>& a, const std::vector<canvas::DeviceColor>& b) {
  const int width = KernGraf::MaxX() + 1;
  int left = std::numeric_limits<int>::max(), top = left, right = -1, bottom = -1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  }
  return right < 0 ? Rect{} : Rect::FromCorners(left, top, right, bottom);
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}

// The moment the observer mark first crosses a shadow line in the next
// transit, by the model.
double FirstObserverCrossing() {
  const double entering = NextTransitStart(State.ModelTime, 1);
  for (double t = entering - 8; t < entering + 8; t += 0.05) RecordContacts(t, t + 0.05);
  for (const Crossing& c : State.Crossings)
    if (c.observer) return c.modelTime;
  ADD_FAILURE() << "the mark crosses no line";
  return entering;
}

// The distance from `centre` to the nearest pixel of `color` within `area`.
double NearestOf(const canvas::Canvas& canvas, const Rect& area, double cx, double cy, canvas::DeviceColor color) {
  double nearest = std::numeric_limits<double>::infinity();
  for (int y = area.y; y <= area.bottom(); ++y)
    for (int x = area.x; x <= area.right(); ++x)
      if (canvas.pixel(x, y) == color) nearest = std::min(nearest, std::hypot(x - cx, y - cy));
  return nearest;
}

// The centre of the light red pixels in `area` further than `away` from
// (x, y): the mark in the inset, without the Earth's centre dot.
bool MarkIn(const canvas::Canvas& canvas, const Rect& area, double x0, double y0, double away, double& x, double& y) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int py = area.y; py <= area.bottom(); ++py)
    for (int px = area.x; px <= area.right(); ++px)
      if (canvas.pixel(px, py) == KernGraf::ColorTable[KernGraf::ColorLightRed] && std::hypot(px - x0, py - y0) > away)
        sx += px, sy += py, ++n;
  if (n == 0) return false;
  x = sx / n, y = sy / n;
  return true;
}

}  // namespace

class MagnifierTest : public SimulationTestOn<1920, 1080> {
 protected:
  void SetUp() override {
    SimulationTestOn::SetUp();
    State.LargeEarth = true;
  }
};

// On landscape and upright screens, in both views and wherever the Earth
// stands on its orbit, the inset covers neither the Earth nor the texts at
// the top and the bottom, is several times the Earth's size, and leaves the
// picture as it was when it goes; and a picture drawn over one with the
// inset elsewhere leaves nothing of it.
TEST_F(MagnifierTest, StandsClearOfTheEarthAndTheTextsAndLeavesNoTrace) {
  const int sizes[][2] = {{1920, 1080}, {1280, 720}, {1024, 768}, {800, 600}, {640, 480}, {768, 1024}, {480, 800}};
  for (const auto& [width, height] : sizes) {
    canvas().setClientSize(width, height);
    for (const bool synodic : {false, true}) {
      State.Synodic = synodic;
      Start();
      for (const double t : {182.625, 230.0, 275.0, 320.0, 365.0, 410.0, 455.0}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (synodic ? " synodic" : " sidereal") +
                     " at " + std::to_string(t));
        const auto without = PictureAt(canvas(), t, false);
        const auto with = PictureAt(canvas(), t, true);
        const Rect inset = Difference(without, with);
        ASSERT_FALSE(inset.isEmpty());
        const KernGraf::Point earth = ScreenOf(State.EarthPos);
        const int r = State.EarthRadius;
        EXPECT_FALSE(Overlap(inset, Rect::FromCorners(earth.x - r, earth.y - r, earth.x + r, earth.y + r)));
        EXPECT_GT(inset.y, kStatusRow * KernGraf::CharHeight) << "below the time and a status line";
        EXPECT_LT(inset.bottom(), KernGraf::MaxY() - 2 * KernGraf::CharHeight) << "above the help lines";
        EXPECT_GE(inset.x, 0);
        EXPECT_LE(inset.right(), KernGraf::MaxX());
        EXPECT_GE(inset.width, 6 * r - 16) << "the Earth about twice as large at least";
        // "m" again: the next picture, drawn over this one, is the one
        // without.
        ToggleMagnifier();
        EXPECT_FALSE(State.MagnifierShown);
        DrawScene(t);
        EXPECT_TRUE(Difference(without, Pixels(canvas())).isEmpty());
        // A picture with the inset, drawn over the last moment's with the
        // inset where it stood then.
        if (t == 182.625) continue;
        PictureAt(canvas(), t - 45, true);
        State.ModelTime = t;
        DrawScene(t);
        EXPECT_TRUE(Difference(with, Pixels(canvas())).isEmpty());
      }
    }
  }
}

// One step of 0.1 d before and after the mark's crossing, the mark in the
// picture still touches the line; in the inset it stands clear of it, on
// either side, and touches it at the moment itself.
TEST_F(MagnifierTest, ShowsTheStepAtWhichTheMarkCrossesALine) {
  for (const bool synodic : {false, true}) {
    SCOPED_TRACE(synodic ? "synodic" : "sidereal");
    State.Synodic = synodic;
    Start();
    const double crossing = FirstObserverCrossing();
    for (const double offset : {-0.1, 0.0, 0.1}) {
      SCOPED_TRACE(offset);
      const auto without = PictureAt(canvas(), crossing + offset, false);
      const KernGraf::Point mark = ScreenOf(State.ObserverPos);
      const Rect nearMark = Rect::FromCorners(mark.x - 12, mark.y - 12, mark.x + 12, mark.y + 12);
      const double inPicture = NearestOf(canvas(), nearMark, mark.x, mark.y, Color(KernGraf::ColorBlack));
      EXPECT_LE(inPicture, 2.0) << "the mark of radius 2 touches the line";

      const Rect inset = Difference(without, PictureAt(canvas(), crossing + offset, true));
      const Rect inside = Rect::FromCorners(inset.x + 2, inset.y + 2, inset.right() - 2, inset.bottom() - 2);
      const double middleX = inset.x + inset.width / 2.0, middleY = inset.y + inset.height / 2.0;
      double x = 0, y = 0;
      ASSERT_TRUE(MarkIn(canvas(), inside, middleX, middleY, 4, x, y));
      const double inInset = NearestOf(canvas(), inside, x, y, Color(KernGraf::ColorBlack));
      if (offset == 0) {
        EXPECT_LE(inInset, 2.0) << "on the line at the moment";
      } else {
        EXPECT_GE(inInset, 4.5) << "a step away, clear of the line";
      }
    }
  }
}
