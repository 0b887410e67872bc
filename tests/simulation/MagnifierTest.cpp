// The magnifier: where its inset stands on screens of every shape, that it
// leaves no trace when it goes, and that it shows the step at which the
// mark crosses a line, which the picture itself does not.
#include "support/SimulationFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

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

// The mark in the inset: the centre and the radius of its yellow disc.
bool MarkIn(const canvas::Canvas& canvas, const Rect& area, double& x, double& y, double& radius) {
  int left = area.right(), right = area.x - 1, top = area.bottom(), bottom = area.y - 1;
  for (int py = area.y; py <= area.bottom(); ++py)
    for (int px = area.x; px <= area.right(); ++px)
      if (canvas.pixel(px, py) == KernGraf::ColorTable[KernGraf::ColorYellow])
        left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
  if (right < left) return false;
  x = (left + right) / 2.0, y = (top + bottom) / 2.0;
  radius = std::max(right - left, bottom - top) / 2.0;
  return true;
}

// The distance from the mark's centre to the nearest pixel of a line: black,
// and not of the mark's ring.
double LineFromMark(const canvas::Canvas& canvas, const Rect& area, double x, double y, double radius) {
  double nearest = std::numeric_limits<double>::infinity();
  for (int py = area.y; py <= area.bottom(); ++py)
    for (int px = area.x; px <= area.right(); ++px) {
      const double d = std::hypot(px - x, py - y);
      const bool ring = d > radius - 0.5 && d < radius + 2;
      if (!ring && canvas.pixel(px, py) == KernGraf::ColorTable[KernGraf::ColorBlack]) nearest = std::min(nearest, d);
    }
  return nearest;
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
// picture still touches the line; in the inset, large and in the same
// direction from the Earth's centre as in the picture, its centre stands
// clear of it, on either side, and on it at the moment itself.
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
      double x = 0, y = 0, radius = 0;
      ASSERT_TRUE(MarkIn(canvas(), inside, x, y, radius));
      // Large enough to be seen from the back of a room: 10 pixels across
      // in the inset of a 1920 x 1080 projector, which is 400 at least.
      EXPECT_GE(2 * radius + 1, 10);
      EXPECT_GE(inset.width, 400);
      EXPECT_EQ(canvas().pixel(static_cast<int>(x), static_cast<int>(y)), Color(KernGraf::ColorRed)) << "the observer at its centre";
      // The inset is the picture enlarged, not mirrored: the mark stands in
      // the same direction from the Earth's centre in both.
      const KernGraf::Point earth = ScreenOf(State.EarthPos);
      const double px = mark.x - earth.x, py = mark.y - earth.y;
      const double ix = x - (inset.x + inset.width / 2.0), iy = y - (inset.y + inset.height / 2.0);
      EXPECT_GT((px * ix + py * iy) / (std::hypot(px, py) * std::hypot(ix, iy)), 0.99) << "the mark's direction";
      const double inInset = LineFromMark(canvas(), inside, x, y, radius);
      if (offset == 0) {
        EXPECT_LE(inInset, 2.0) << "on the line at the moment";
      } else {
        EXPECT_GE(inInset, 4.5) << "a step away, clear of the line";
      }
    }
  }
}

namespace {

// Colours as a person with a colour-vision deficiency sees them: Machado,
// Oliveira and Fernandes (2009), the matrices for a full deficiency
// (severity 1), on linear sRGB.
struct Vision {
  const char* name;
  double m[3][3];
};
constexpr Vision kVisions[] = {
    {"normal", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia", {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG 2's relative luminance of a device colour as `vision` sees it.
double LuminanceSeen(canvas::DeviceColor colour, const Vision& vision) {
  const double in[3] = {Linear(canvas::RedOf(colour)), Linear(canvas::GreenOf(colour)), Linear(canvas::BlueOf(colour))};
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(vision.m[i][0] * in[0] + vision.m[i][1] * in[1] + vision.m[i][2] * in[2], 0.0, 1.0);
  return 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
}

double Contrast(canvas::DeviceColor a, canvas::DeviceColor b, const Vision& vision) {
  const double la = LuminanceSeen(a, vision), lb = LuminanceSeen(b, vision);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// The magnifier at the moment the line crosses the mark, its colours read
// from the picture (its Earth a lighter blue than the orbits' view's): what meets in it (the mark's yellow and the line's
// black over it, the line and the mark's ring against the Earth and the
// shadow, the observer's red dot in the yellow) stays apart by 3:1 at
// least (WCAG 2.1's non-text contrast) for normal vision, protanopia,
// deuteranopia and tritanopia.
TEST_F(MagnifierTest, TheMarkAndTheLineStayApartInEveryColourVision) {
  Start();
  const double crossing = FirstObserverCrossing();
  const auto without = PictureAt(canvas(), crossing, false);
  const Rect inset = Difference(without, PictureAt(canvas(), crossing, true));
  ASSERT_GT(inset.width, 100);
  std::map<canvas::DeviceColor, int> seen;
  for (int y = inset.y + 2; y < inset.bottom() - 2; ++y)
    for (int x = inset.x + 2; x < inset.right() - 2; ++x) ++seen[canvas().pixel(x, y)];
  const canvas::DeviceColor mark = Color(KernGraf::ColorYellow), line = Color(KernGraf::ColorBlack),
                            earth = canvas::MakeDeviceColor(100, 160, 255), shadow = Color(KernGraf::ColorLightGray),
                            observer = Color(KernGraf::ColorRed);
  for (const canvas::DeviceColor c : {mark, line, earth, shadow, observer}) ASSERT_GT(seen[c], 0) << "colour " << c << " in the inset";
  const struct {
    const char* what;
    canvas::DeviceColor a, b;
  } meeting[] = {{"the line over the mark", line, mark},   {"the line on the Earth", line, earth},
                 {"the line on the shadow", line, shadow}, {"the observer in the mark", observer, mark}};
  for (const Vision& vision : kVisions) {
    for (const auto& m : meeting) {
      const double ratio = Contrast(m.a, m.b, vision);
      std::printf("%-13s %-25s %5.1f:1\n", vision.name, m.what, ratio);
      EXPECT_GE(ratio, 3.0) << vision.name << ": " << m.what;
    }
  }
}
