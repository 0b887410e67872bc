// The Sun's disc as an observer sees it ("b", in the real sky): celestial
// north up and east to the left, as on the sky, Venus's disc to scale
// where it stands now, its whole path over the transit nearest the clock
// with the four contacts and their UT times, and the Sun's altitude; for
// two places both paths on one disc, the parallax the method measures.
#include "Simulation.h"
#include "SkyDevice.h"

#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "languages/Translation.h"
#include "languages/Utf8.h"
#include "sky/Planets.h"
#include "sky/SkyConstants.h"
#include "sky/SunDistance.h"
#include "sky/TimeScales.h"
#include "sky/Transits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace Simulation {

using languages::Fill;
using languages::N_;
using languages::Tr;

namespace {

// The disc's radius as a share of the screen's shorter side.
constexpr double kDiscShare = 0.36;
// Points of each path, and how far before the first contact and after the
// last it runs, days.
constexpr int kPathPoints = 96;
constexpr double kPathMargin = 20.0 / (24 * 60);
using Sky::kContactNames;

// One observer's path across the disc: the planet's centre from the Sun's,
// in the Sun's radii, east and north.
struct Path {
  Sky::Body planet;
  Sky::Observer observer;
  std::string name;
  int colour = 0;
  std::vector<Spot> points;
  std::array<std::optional<double>, 4> contacts;  // TT
  std::array<Spot, 4> at;                          // where the contacts stand
};
struct Paths {
  bool known = false;
  double greatest = 0;  // TT of the transit drawn
  Sky::Body planet = Sky::Body::Venus;
  std::vector<std::string> places;  // the places they were worked out for
  std::vector<Path> paths;
};

std::vector<std::string> AskedPlaces() {
  std::vector<std::string> names;
  for (const Sky::Place& place : RealSkyAsked.places) names.push_back(place.name);
  return names;
}
Paths g_paths;  // the simulation's own: one thread

// The planet's centre from the Sun's on an observer's sky at a moment, in
// the Sun's radii: east and north of date.
Spot SpotOn(const Sky::ApparentSky& sky, double tt) {
  const Sky::Vector& sun = sky.sun.direction;
  const Sky::Vector east = Sky::Unit(Sky::Cross(Sky::CelestialPole(tt), sun));
  const Sky::Vector north = Sky::Cross(sun, east);
  return {Sky::Dot(sky.planet.direction, east) / sky.sun.radius, Sky::Dot(sky.planet.direction, north) / sky.sun.radius};
}
Spot SpotAt(Sky::Body planet, const Sky::Observer& observer, double tt) {
  return SpotOn(Sky::SkySeenFrom(Sky::Vsop87(), planet, observer, tt), tt);
}

// The transits around the clock, worked out again only when the clock
// leaves the time between them: the search takes a while.
struct Around {
  bool known = false;
  RealSkyTransits transits;
};
Around g_around;

// The paths of one transit, seen by the run's observers: the Earth's
// centre, or each place.
Paths PathsOf(const Sky::Passage& centre) {
  Paths paths;
  paths.known = true;
  paths.greatest = centre.greatest;
  paths.planet = centre.planet;
  paths.places = AskedPlaces();
  std::vector<std::pair<Sky::Observer, std::string>> observers;
  for (const Sky::Place& place : RealSkyAsked.places) observers.push_back({{place}, place.name});
  if (observers.empty()) observers.push_back({{}, Tr("the Earth's centre")});
  const int colours[2] = {KernGraf::ColorRed, KernGraf::ColorBlue};
  for (std::size_t i = 0; i < observers.size(); ++i) {
    Path path{centre.planet, observers[i].first, observers[i].second, colours[i % 2], {}, {}, {}};
    // The contacts the page of contacts gives, to the same second.
    path.contacts = path.observer.place ? Sky::TimedPlaceOf(Sky::Vsop87(), *path.observer.place, centre).contacts
                                        : centre.contacts;
    const double from = path.contacts[Sky::kFirst].value_or(centre.greatest - 0.2) - kPathMargin;
    const double to = path.contacts[Sky::kFourth].value_or(centre.greatest + 0.2) + kPathMargin;
    for (int k = 0; k <= kPathPoints; ++k) path.points.push_back(SpotAt(path.planet, path.observer, from + (to - from) * k / kPathPoints));
    for (int c = 0; c < 4; ++c)
      if (path.contacts[c]) path.at[c] = SpotAt(path.planet, path.observer, *path.contacts[c]);
    paths.paths.push_back(std::move(path));
  }
  return paths;
}

// The paths of the transit nearest model time t; none outside the real
// sky's years.
const Paths& PathsFor(double t) {
  const double tt = Sky::kJ2000 + t;
  const RealSkyTransits& around = g_around.transits;
  const bool inside = g_around.known && (!around.before.transit() || around.before.greatest <= tt) &&
                      (!around.after.transit() || tt < around.after.greatest);
  if (!inside || g_around.transits.after.planet != RealSkyAsked.planet) g_around = {true, RealSkyTransitsAround(t)};
  const Sky::Passage nearest = g_around.transits.nearest(t);
  if (!nearest.transit()) {
    g_paths = {};
  } else if (!g_paths.known || g_paths.greatest != nearest.greatest || g_paths.planet != nearest.planet || g_paths.places != AskedPlaces()) {
    g_paths = PathsOf(nearest);
  }
  return g_paths;
}

// A path's contacts as the disc writes them, in UT: "I 22:04:51", ...
std::vector<std::string> ContactTimes(const Path& path) {
  std::vector<std::string> times;
  for (int c = 0; c < 4; ++c) {
    if (path.contacts[c]) times.push_back(std::string(kContactNames[c]) + " " + Sky::TimeOf(Sky::UtFromTt(*path.contacts[c])));
  }
  return times;
}

}  // namespace

bool DiscViewShown() { return State.DiscView && RealSkyShown(); }

std::array<std::optional<double>, 4> DiscPlaceContacts() {
  const Paths& paths = PathsFor(State.ModelTime);
  if (paths.paths.empty()) return {};
  return paths.paths.front().contacts;
}

std::string DiscContactsDescribed() {
  std::string described;
  for (const Path& path : PathsFor(State.ModelTime).paths) {
    std::string times;
    for (const std::string& time : ContactTimes(path)) times += (times.empty() ? "" : ", ") + time;
    // TRANSLATORS: a place's contacts on the Sun's disc, for a screen reader: its name, then "I 22:04:51, II ...".
    described += Fill(Tr(" %1$s: %2$s UT."), {path.name, times});
  }
  return described;
}

void ToggleDiscView() {
  EndDrill();  // the drill is the disc's
  State.DiscView = !State.DiscView;
  KernGraf::ClearScreen();
  ForgetTextsOnScreen();
}

std::string DiscHeading() {
  if (RealSkyAsked.places.empty()) return Tr(" the Sun's disc seen from the Earth's centre, north up");
  std::string names;
  for (const Sky::Place& place : RealSkyAsked.places) names += (names.empty() ? "" : Tr(" and ")) + place.name;
  // TRANSLATORS: the heading of the view of the Sun's disc; %s names the places.
  return Fill(Tr(" the Sun's disc seen from %s, north up"), {names});
}

namespace {

// Where the disc stands: between the heading and the lines of keys; to the
// right of the texts on a wide screen, below them on a tall one.
struct DiscLayout {
  int cx = 0, cy = 0, radius = 0;
  std::size_t columns = 0;  // the texts' width in letters
  bool operator==(const DiscLayout&) const = default;
};

DiscLayout LayoutOfDisc() {
  using namespace KernGraf;
  // The texts' lines break where the screen is narrow (a phone).
  SetFont("Courier", 12, 0);
  DiscLayout layout;
  layout.columns = static_cast<std::size_t>(std::max(MaxX() / std::max(CharWidth, 1), 20));
  const int top = (kStatusRow - 1) * CharHeight;
  const int bottom = MaxY() - (static_cast<int>(State.HelpLinesShown.size()) + 1) * CharHeight;
  const bool wide = MaxX() > MaxY();
  // The texts' width: a contact line has some 57 letters.
  constexpr int kTextColumns = 58;
  int radius = std::min(static_cast<int>(kDiscShare * std::min(MaxX(), MaxY())), (bottom - top) / 2 - 4);
  if (wide) radius = std::min(radius, (MaxX() - kTextColumns * CharWidth) / 2 - 2 * CharWidth);
  // On a tall screen the disc stands below the texts: on a class's device
  // they are the place's line and what to judge, some four rows.
  constexpr int kDeviceTextRows = 5;
  if (!wide && JudgesTheContacts()) {
    const int textBottom = (kStatusRow + static_cast<int>(State.StatusOnScreen.size()) + kDeviceTextRows) * CharHeight;
    radius = std::min(radius, (bottom - textBottom) / 2 - 4);
  }
  layout.radius = std::max(radius, 10);
  layout.cx = wide ? MaxX() - layout.radius - 2 * CharWidth : MaxX() / 2;
  layout.cy = wide ? (top + bottom) / 2 : bottom - layout.radius - 4;
  return layout;
}

// What a class's device drew of the disc: a picture that would draw the
// same texts and layout draws only what moved, Venus and the magnifier.
struct DeviceDisc {
  bool drawn = false;
  DiscLayout layout;
  double greatest = 0;
  std::string said;
  int next = -1;
  bool magnified = false;
  int planetLeft = 0, planetTop = 0, planetSide = 0;  // the square Venus was drawn in
};
DeviceDisc g_device;

// What a device's disc shows of Venus now: where it is and how large, the
// magnifier's scene, where the Sun stands, and the next contact.
struct DeviceSky {
  Spot now;
  double planetRadius = 0;
  int next = -1;
  std::string said;
};
DeviceSky DeviceSkyAt(const Path& path, double tt, const Sky::ApparentSky& sky) {
  DeviceSky d;
  d.now = SpotOn(sky, tt);
  d.planetRadius = sky.planet.radius / sky.sun.radius;
  d.next = State.MagnifierShown ? NextContact(path.contacts, tt) : -1;
  d.said = " " + path.name + ": ";
  if (path.observer.place) {
    const double altitude = Sky::Altitude(*path.observer.place, sky.sun.direction, tt) / Sky::kRadiansPerDegree;
    char degrees[16];
    std::snprintf(degrees, sizeof degrees, "%.0f", altitude);
    d.said += altitude < 0 ? Tr("the Sun is below the horizon") : Fill(Tr("the Sun %s\u00B0 high"), {degrees});
  }
  return d;
}

// Venus on the disc, its square remembered for the next picture to put
// the Sun back under it; and the magnifier over it, where it is shown.
void DrawDevicePlanet(const DiscLayout& l, const Path& path, const DeviceSky& d, double tt) {
  using namespace KernGraf;
  const auto screen = [&](const Spot& s) {
    return Point{l.cx - static_cast<int>(std::lround(s.east * l.radius)), l.cy - static_cast<int>(std::lround(s.north * l.radius))};
  };
  g_device.planetSide = 0;
  if (std::hypot(d.now.east, d.now.north) < 1.6) {
    const Point p = screen(d.now);
    const int venus = std::max(2, static_cast<int>(std::lround(d.planetRadius * l.radius)));
    SetFill(255, ColorBlack, ColorBlack);
    ModulGraf::DrawEllipse(p.x, p.y, venus, venus);
    g_device.planetLeft = p.x - venus - 2;
    g_device.planetTop = p.y - venus - 2;
    g_device.planetSide = 2 * venus + 5;
  }
  if (d.next < 0) return;
  // The magnifier on the rim where the next contact falls, inside the disc
  // on the side away from it.
  const Spot later = SpotAt(path.planet, path.observer, tt + 1 / Sky::kSecondsPerDay);
  const auto gapOf = [&](const Spot& s) { return 1 - std::hypot(s.east, s.north) - d.planetRadius; };
  const DiscScene scene = SceneOf(d.now, d.planetRadius, gapOf(d.now), gapOf(later) - gapOf(d.now));
  const double away = std::max(std::hypot(path.at[d.next].east, path.at[d.next].north), 1e-9);
  const Spot rim{path.at[d.next].east / away, path.at[d.next].north / away};
  const int side = l.radius;
  const Point middle = screen({-rim.east * 0.3, -rim.north * 0.3});
  DrawRimMagnifier(scene, rim, middle.x - side / 2, middle.y - side / 2, side);
}

}  // namespace

void ForgetDeviceDisc() { g_device.drawn = false; }

bool StepDeviceDisc(double t) {
  if (!JudgesTheContacts() || !g_device.drawn || !DiscViewShown()) return false;
  const DiscLayout layout = LayoutOfDisc();
  const Paths& paths = PathsFor(t);
  if (layout != g_device.layout || !paths.known || paths.paths.empty() || paths.greatest != g_device.greatest) return false;
  const Path& path = paths.paths.front();
  const double tt = Sky::kJ2000 + t;
  const DeviceSky d = DeviceSkyAt(path, tt, Sky::SkySeenFrom(Sky::Vsop87(), path.planet, path.observer, tt));
  if (d.said != g_device.said || d.next != g_device.next || State.MagnifierShown != g_device.magnified) return false;
  // Venus beyond the disc's square (before I, after IV) may stand over the
  // texts: the picture is drawn whole.
  const int venus = std::max(2, static_cast<int>(std::lround(d.planetRadius * layout.radius))) + 3;
  const auto inside = [&](int x, int y) {
    return x - venus >= layout.cx - layout.radius && x + venus <= layout.cx + layout.radius &&
           y - venus >= layout.cy - layout.radius && y + venus <= layout.cy + layout.radius;
  };
  const int nowX = layout.cx - static_cast<int>(std::lround(d.now.east * layout.radius));
  const int nowY = layout.cy - static_cast<int>(std::lround(d.now.north * layout.radius));
  const int beforeX = g_device.planetLeft + g_device.planetSide / 2, beforeY = g_device.planetTop + g_device.planetSide / 2;
  if (!inside(nowX, nowY) || (g_device.planetSide > 0 && !inside(beforeX, beforeY))) return false;
  // The Sun back where Venus stood, then Venus and the magnifier anew.
  if (g_device.planetSide > 0) {
    const double scale = 1.0 / layout.radius;
    // Pixel (x, y) is the sky at east (cx - x) / radius, north (cy - y) / radius.
    DrawShadedRect({}, {(layout.cx - g_device.planetLeft + 0.5) * scale, (layout.cy - g_device.planetTop + 0.5) * scale},
                   scale, g_device.planetLeft, g_device.planetTop, g_device.planetSide, g_device.planetSide);
  }
  DrawDevicePlanet(layout, path, d, tt);
  return true;
}

std::optional<DiscPlanet> DiscPlanetAt(double t) {
  const Paths& paths = PathsFor(t);
  if (!paths.known || paths.paths.empty()) return std::nullopt;
  const Path& path = paths.paths.front();
  const double tt = Sky::kJ2000 + t;
  const Sky::ApparentSky sky = Sky::SkySeenFrom(Sky::Vsop87(), path.planet, path.observer, tt);
  const Spot now = SpotOn(sky, tt);
  DiscPlanet p{path.planet, std::hypot(now.east, now.north), sky.planet.radius / sky.sun.radius};
  const DiscLayout layout = LayoutOfDisc();
  p.pixel = 1.0 / layout.radius;
  if (!JudgesTheContacts()) return p;
  // A device's magnifier on the rim, and its black drop.
  const int next = State.MagnifierShown ? NextContact(path.contacts, tt) : -1;
  if (next >= 0) p.pixel = std::min(p.pixel, 2 * kMagnifiedVenusRadii * p.radius / layout.radius);
  const Spot later = SpotAt(path.planet, path.observer, tt + 1 / Sky::kSecondsPerDay);
  const auto gapOf = [&](const Spot& s) { return 1 - std::hypot(s.east, s.north) - p.radius; };
  p.drop = SceneOf(now, p.radius, gapOf(now), gapOf(later) - gapOf(now)).neckWidth > 0;
  return p;
}

void DrawObserverDisc(double t) {
  using namespace KernGraf;
  const Paths& paths = PathsFor(t);
  const double tt = Sky::kJ2000 + t;
  const DiscLayout layout = LayoutOfDisc();
  const std::size_t columns = layout.columns;
  const int radius = layout.radius, cx = layout.cx, cy = layout.cy;
  // East to the left, as an observer facing the Sun sees the sky.
  const auto screen = [&](const Spot& s) {
    return Point{cx - static_cast<int>(std::lround(s.east * radius)), cy - static_cast<int>(std::lround(s.north * radius))};
  };
  // A class's device, and the drill, show the Sun as a telescope projects it, darkened to
  // its rim, and no path or contact: the student judges them.
  const bool device = JudgesTheContacts();
  if (device) {
    DrawDarkenedSun(cx, cy, radius);
  } else {
    SetFill(255, ColorYellow, ColorYellow);
    ModulGraf::DrawEllipse(cx, cy, radius, radius);
  }
  // Each path's numerals on its own side: the northern path's above it.
  double northmost = -1e9;
  for (const Path& path : paths.paths) northmost = std::max(northmost, path.points[path.points.size() / 2].north);
  int row = kStatusRow + static_cast<int>(State.StatusOnScreen.size()) + 1;
  for (const Path& path : paths.paths) {
    for (std::size_t k = 1; !device && k < path.points.size(); ++k) {
      const Point a = screen(path.points[k - 1]), b = screen(path.points[k]);
      DrawLine(a.x, a.y, b.x, b.y, path.colour);
    }
    const bool above = path.points[path.points.size() / 2].north >= northmost;
    SetFont("Courier", 10, 0);
    std::vector<std::string> times = ContactTimes(path);
    for (int c = 0; c < 4 && !device; ++c) {
      if (!path.contacts[c]) continue;
      const Point p = screen(path.at[c]);
      SetFill(255, path.colour, path.colour);
      ModulGraf::DrawEllipse(p.x, p.y, 3, 3);
      // The path runs from east (left) to west: I and III stand to the left
      // of their dots, II and IV to the right, so that neighbours never meet.
      const bool left = c == Sky::kFirst || c == Sky::kThird;
      SetTextAlign(left ? 2 : 0, 0);
      DrawText(p.x + (left ? -3 : 3), above ? p.y - 4 : p.y + CharHeight + 2, kContactNames[c], path.colour);
    }
    SetTextAlign(0, 0);
    // Venus now, its disc to scale against the Sun's.
    const Sky::ApparentSky sky = Sky::SkySeenFrom(Sky::Vsop87(), path.planet, path.observer, tt);
    const Spot now = SpotOn(sky, tt);
    const double planetRadius = sky.planet.radius / sky.sun.radius;
    int next = -1;
    if (device) {
      const DeviceSky d = DeviceSkyAt(path, tt, sky);
      DrawDevicePlanet(layout, path, d, tt);
      next = d.next;
      g_device = {true, layout, paths.greatest, d.said, d.next, State.MagnifierShown, g_device.planetLeft,
                  g_device.planetTop, g_device.planetSide};
    } else if (std::hypot(now.east, now.north) < 1.6) {
      const Point p = screen(now);
      const int venus = std::max(2, static_cast<int>(std::lround(planetRadius * radius)));
      SetFill(255, ColorBlack, path.colour);
      ModulGraf::DrawEllipse(p.x, p.y, venus, venus);
    }
    // Where the Sun stands for the observer, and the contacts' times.
    std::string said = " " + path.name + ": ";
    if (path.observer.place) {
      const double altitude = Sky::Altitude(*path.observer.place, sky.sun.direction, tt) / Sky::kRadiansPerDegree;
      char degrees[16];
      std::snprintf(degrees, sizeof degrees, "%.0f", altitude);
      said += altitude < 0 ? Tr("the Sun is below the horizon") : Fill(Tr("the Sun %s\u00B0 high"), {degrees});
    } else {
      said += Tr("as the published tables give it");
    }
    SetFont("Courier", 12, 0);
    for (const std::string& line : languages::WrapToColumns(said, columns, "   ")) {
      DrawText(0, row++ * CharHeight, line, path.colour);
    }
    if (device) {
      // What to judge at the contact the magnifier shows, in one line.
      static constexpr const char* kJudge[4][2] = {
          {N_(" I: the first notch of Venus in the Sun's rim"), N_(" I: the first notch of Mercury in the Sun's rim")},
          {N_(" II: light between Venus and the rim (the drop breaks late)"),
           N_(" II: light between Mercury and the rim (the drop breaks late)")},
          {N_(" III: the light between Venus and the rim gone (the drop comes early)"),
           N_(" III: the light between Mercury and the rim gone (the drop comes early)")},
          {N_(" IV: the last notch of Venus leaves the rim"), N_(" IV: the last notch of Mercury leaves the rim")}};
      if (next >= 0)
        for (const std::string& line :
             languages::WrapToColumns(Tr(Sky::ForPlanet(path.planet, kJudge[next][0], kJudge[next][1])), columns, "   "))
          DrawText(0, row++ * CharHeight, line, ColorBlack);
      continue;
    }
    // The contacts' times a line, or as many as fit on a narrow screen,
    // never a name without its time.
    times.push_back("UT");
    std::string line = " ";
    for (const std::string& time : times) {
      if (line.size() > 1 && languages::CharacterCount(line) + 2 + time.size() > columns) {
        DrawText(0, row++ * CharHeight, line, path.colour);
        line = " ";
      }
      line += (line.size() > 1 ? "  " : "") + time;
    }
    DrawText(0, row++ * CharHeight, line, path.colour);
  }
  SetFont("Courier", 12, 0);
  // A class's device has the date on its clock, and every row for the disc.
  const std::string said = !paths.known ? Tr(Sky::ForPlanet(RealSkyAsked.planet, N_(" no transit of Venus from 1600 to 2200"),
                                                                     N_(" no transit of Mercury from 1600 to 2200")))
                           : device     ? Tr(" north up, east to the left")
                                        : Fill(Tr(" the transit of %s; north up, east to the left"),
                                               {Sky::DateOf(Sky::UtFromTt(paths.greatest))});
  for (const std::string& line : languages::WrapToColumns(said, columns, "   ")) {
    DrawText(0, row++ * CharHeight, line, ColorBlack);
  }
}

}  // namespace Simulation
