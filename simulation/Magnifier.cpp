// The magnifier ("m"): the Earth, the observer mark and the shadow near
// them, drawn again from the model at a larger scale in a square inset
// beside the orbit, so that a student can tell the step at which the mark
// crosses a line.  The inset is drawn over each picture while it is shown,
// away from the Earth and from the texts at the top and the bottom; each
// picture paints the last one's inset over first, wherever the next stands.
#include "Simulation.h"

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Simulation {

namespace {

struct Spot {
  double x, y;
};

// The inset's square on the screen.
struct Box {
  int left, top, size;
};

// The inset shows the Earth and this many of its radii on either side.
constexpr double kRadiiShown = 1.3;
constexpr int kMargin = 8;  // pixels between the inset and the screen's edge
// The observer's mark in the inset: a yellow disc in a black ring, which
// stands out from the Earth's blue, the shadow's grey and the black lines
// for every kind of colour vision, with the observer a red dot at its
// centre; its radius an 80th of the inset, 4 pixels at least (8 across on
// a phone, 10 in the 400-pixel inset of a 1920 x 1080 projector).
constexpr int kLeastMarkRadius = 4;
constexpr int kInsetPerMarkRadius = 80;
// The Earth in the inset: a lighter blue than the orbits' view has, so
// that the black lines crossing it stand out by 8:1 for normal vision and
// 3:1 at least for protanopia, deuteranopia and tritanopia (the pure blue
// gives 2.4:1).  A palette entry of its own, above the sixteen named ones.
constexpr int kMagnifiedEarthColour = 16 + 9;
constexpr canvas::DeviceColor kMagnifiedEarth = canvas::MakeDeviceColor(100, 160, 255);

// Rows of 12-point text at the top (heading, time line, status lines) and
// at the bottom (help lines) that the inset leaves free.
int TopTextBottom() { return (kStatusRow + 1 + static_cast<int>(State.StatusOnScreen.size())) * KernGraf::CharHeight; }
int BottomTextTop() { return KernGraf::MaxY() - (static_cast<int>(State.HelpLinesShown.size()) + 1) * KernGraf::CharHeight; }

}  // namespace

bool InsetFitsAboveHelpLines(std::size_t helpLines) {
  const int maxX = KernGraf::MaxX(), maxY = KernGraf::MaxY();
  const int room = maxY - (static_cast<int>(helpLines) + 1) * KernGraf::CharHeight - TopTextBottom();
  return room >= (std::min(maxX, maxY) + 1) / 3 + 2 * kMargin;
}

namespace {

// The inset's square: as large as the room beside the orbit allows, within
// a third of the shorter side, on the side away from the Earth.
Box InsetBox() {
  const int maxX = KernGraf::MaxX(), maxY = KernGraf::MaxY();
  const int top = TopTextBottom(), bottom = BottomTextTop();
  const int earthX = Kern2Graf::WorldToScreenX(State.EarthPos.X), earthY = Kern2Graf::WorldToScreenY(State.EarthPos.Y);
  // The room between the orbit (with the Earth on it) and the screen's
  // side, or its top and bottom texts on an upright screen.
  const int orbit = static_cast<int>(EarthOrbitRadius * Kern2Graf::ScaleX) + State.EarthRadius;
  const int besideOrbit = maxX >= maxY ? State.SunX - orbit : std::min(State.SunY - orbit - top, bottom - State.SunY - orbit);
  // At least a third of the screen's shorter side, and six of the Earth's
  // radii across (the Earth drawn twice as large), over the orbit if need
  // be: on a phone the inset is what the student watches.
  const int shorter = std::min(maxX, bottom - top) - 2 * kMargin;
  const int least = std::min(std::max((std::min(maxX, maxY) + 1) / 3, 6 * State.EarthRadius), shorter);
  const int size = std::clamp(besideOrbit - 2 * kMargin, least, std::max(shorter, least));
  const int middleY = top + (bottom - top - size) / 2;
  const int middleX = (maxX - size) / 2;
  // Beside the orbit on a landscape screen, above or below it on an upright one.
  const Box candidates[] = {
      {earthX > State.SunX ? kMargin : maxX - kMargin - size, middleY, size},
      {earthX > State.SunX ? maxX - kMargin - size : kMargin, middleY, size},
      {middleX, earthY > State.SunY ? top : bottom - size, size},
      {middleX, earthY > State.SunY ? bottom - size : top, size},
  };
  const int reach = State.EarthRadius + kMargin;
  const auto clearOfEarth = [&](const Box& b) {
    return earthX + reach < b.left || earthX - reach > b.left + b.size || earthY + reach < b.top ||
           earthY - reach > b.top + b.size;
  };
  const bool landscape = maxX >= maxY;
  for (int i = landscape ? 0 : 2; i < 4; ++i)
    if (clearOfEarth(candidates[i])) return candidates[i];
  return candidates[0];
}

// Keeps the part of polygon `in` on the inner side of one edge of the box
// (Sutherland and Hodgman).
std::vector<Spot> ClipEdge(const std::vector<Spot>& in, auto inside, auto cut) {
  std::vector<Spot> out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Spot& a = in[i];
    const Spot& b = in[(i + 1) % in.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(cut(a, b));
  }
  return out;
}

// The part of a polygon inside the box's frame.
std::vector<Spot> ClipToBox(std::vector<Spot> polygon, const Box& box) {
  const double left = box.left + 1, right = box.left + box.size - 1, top = box.top + 1, bottom = box.top + box.size - 1;
  const auto atX = [](double x) {
    return [x](const Spot& a, const Spot& b) { return Spot{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  const auto atY = [](double y) {
    return [y](const Spot& a, const Spot& b) { return Spot{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  polygon = ClipEdge(polygon, [&](const Spot& s) { return s.x >= left; }, atX(left));
  polygon = ClipEdge(polygon, [&](const Spot& s) { return s.x <= right; }, atX(right));
  polygon = ClipEdge(polygon, [&](const Spot& s) { return s.y >= top; }, atY(top));
  polygon = ClipEdge(polygon, [&](const Spot& s) { return s.y <= bottom; }, atY(bottom));
  return polygon;
}

KernGraf::Point Pixel(const Spot& s) {
  return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
}

// The world around the Earth, mapped into the box: the Earth's centre in
// the middle, y upwards.
struct InsetMapping {
  Box box;
  double scale;  // pixels per world unit
  Spot operator()(double x, double y) const {
    const double middle = box.size / 2.0;
    return {box.left + middle + (x - State.EarthPos.X) * scale, box.top + middle - (y - State.EarthPos.Y) * scale};
  }
};

// The shadow's corners in world units: Venus, and the far ends of the lines
// from the Sun's rim through it; and the rim points themselves.
struct WorldShadow {
  Spot venus, rim[2], end[2];
};

WorldShadow ShadowInWorld() {
  WorldShadow s;
  s.venus = {State.VenusPos.X, State.VenusPos.Y};
  const double az = State.VenusPolar.Azimuth;
  for (int line = 0; line < 2; ++line) {
    const double angle = az + (line == 0 ? kPi / 2 : -kPi / 2);
    s.rim[line] = {State.SunRadiusWorld * std::cos(angle), State.SunRadiusWorld * std::sin(angle)};
    // Well past the Earth's orbit.
    s.end[line] = {s.venus.x + 3 * (s.venus.x - s.rim[line].x), s.venus.y + 3 * (s.venus.y - s.rim[line].y)};
  }
  return s;
}

// A line of the shadow, the part of it inside the box's frame (Liang and
// Barsky: the segment's parameter narrowed edge by edge).
void ClippedLine(const InsetMapping& map, Spot from, Spot to) {
  const Spot a = map(from.x, from.y), b = map(to.x, to.y);
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double left = map.box.left + 1, right = map.box.left + map.box.size - 1;
  const double top = map.box.top + 1, bottom = map.box.top + map.box.size - 1;
  // For each edge: how the parameter moves towards it, and how far inside a is.
  const double toward[4] = {-dx, dx, -dy, dy};
  const double room[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
  double enter = 0, leave = 1;
  for (int i = 0; i < 4; ++i) {
    if (toward[i] == 0) {
      if (room[i] < 0) return;  // parallel to the edge and outside it
      continue;
    }
    const double t = room[i] / toward[i];
    if (toward[i] < 0) enter = std::max(enter, t);
    else leave = std::min(leave, t);
  }
  if (enter > leave) return;
  const KernGraf::Point p = Pixel({a.x + enter * dx, a.y + enter * dy});
  const KernGraf::Point q = Pixel({a.x + leave * dx, a.y + leave * dy});
  // Two pixels wide: the line again one pixel across it, inside the frame.
  const bool steep = std::abs(dy) > std::abs(dx);
  const int ox = steep ? (p.x > left + 1 ? -1 : 1) : 0, oy = steep ? 0 : (p.y > top + 1 ? -1 : 1);
  KernGraf::DrawLine(p.x, p.y, q.x, q.y, KernGraf::ColorBlack);
  KernGraf::DrawLine(p.x + ox, p.y + oy, q.x + ox, q.y + oy, KernGraf::ColorBlack);
}

// The grey shadow between the lines, where it reaches into the box.
void FillShadow(const InsetMapping& map, const WorldShadow& s) {
  using namespace KernGraf;
  const std::vector<Spot> area =
      ClipToBox({map(s.venus.x, s.venus.y), map(s.end[0].x, s.end[0].y), map(s.end[1].x, s.end[1].y)}, map.box);
  if (area.size() < 3) return;
  std::vector<Point> corners;
  for (const Spot& spot : area) corners.push_back(Pixel(spot));
  SetFill(255, ColorLightGray, ColorLightGray);
  FillPolygon(static_cast<int>(corners.size()), corners.data());
}

void Disc(const Spot& centre, int radius, int color) {
  KernGraf::SetFill(255, color, color);
  const KernGraf::Point p = Pixel(centre);
  ModulGraf::DrawEllipse(p.x, p.y, radius, radius);
}

}  // namespace

int MagnifiedEarthColour() { return OwnColour(kMagnifiedEarthColour, kMagnifiedEarth, KernGraf::ColorLightBlue); }

void ToggleMagnifier() { State.MagnifierShown = !State.MagnifierShown; }

double MagnifierPixelsPerWorld() {
  if (!State.MagnifierShown || State.InsetSize == 0) return 0;
  return State.InsetSize / 2.0 / (kRadiiShown * State.EarthRadiusWorld);
}

void EraseMagnifier() {
  if (State.InsetSize == 0) return;
  KernGraf::SetFill(255, KernGraf::ColorWhite, KernGraf::ColorWhite);
  KernGraf::FillBar(State.InsetLeft, State.InsetTop, State.InsetSize + 1, State.InsetSize + 1);
  State.InsetSize = 0;
}

void DrawMagnifier() {
  using namespace KernGraf;
  if (!State.MagnifierShown) return;
  const Box box = InsetBox();
  const InsetMapping map{box, box.size / 2.0 / (kRadiiShown * State.EarthRadiusWorld)};
  const WorldShadow shadow = ShadowInWorld();
  // In the order of the picture: the shadow, the Earth with its marks, the
  // lines over them.
  SetFill(255, ColorWhite, ColorBlack);
  FillBar(box.left, box.top, box.size, box.size);
  State.InsetLeft = box.left, State.InsetTop = box.top, State.InsetSize = box.size;
  if (State.ShadowOn) FillShadow(map, shadow);
  const Spot earth = map(State.EarthPos.X, State.EarthPos.Y);
  Disc(earth, static_cast<int>(std::lround(State.EarthRadiusWorld * map.scale)), MagnifiedEarthColour());
  // The observer's mark under the lines, which cross it in sight; its
  // centre, the observer, a red dot over them.
  const Spot mark = map(State.ObserverPos.X, State.ObserverPos.Y);
  if (ObserverMarkShown()) {
    Disc(earth, 1, ColorLightRed);
    const int radius = std::max(kLeastMarkRadius, box.size / kInsetPerMarkRadius);
    Disc(mark, radius + 1, ColorBlack);
    Disc(mark, radius, ColorYellow);
  }
  if (State.ShadowOn)
    for (int line = 0; line < 2; ++line) ClippedLine(map, shadow.rim[line], shadow.end[line]);
  if (ObserverMarkShown()) Disc(mark, 1, ColorRed);
}

}  // namespace Simulation
