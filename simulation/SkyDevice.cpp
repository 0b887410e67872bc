// A class's device observing a real transit: the contact key names the
// contact and sends the UT on the screen; the Sun's disc as a telescope's
// projection shows it, darkened towards its rim, with the black drop that
// joins Venus to the rim about the inner contacts; and a magnifier on the
// rim where the next contact falls.
#include "SkyDevice.h"

#include "Simulation.h"

#include "kernel/KernGraf.h"
#include "sky/SkyConstants.h"
#include "sky/TimeScales.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Simulation {

namespace {

// Limb darkening, I(μ) = 1 − u (1 − μ) with μ the cosine of the angle from
// the disc's centre (the linear law; u ≈ 0.6 in visible light: Allen's
// Astrophysical Quantities), drawn as kLimbRings rings of the palette's
// entries from kLimbColour on.
constexpr double kLimbDarkening = 0.6;
constexpr int kLimbRings = 16;
constexpr int kLimbColour = 240;
// The magnifier stays on a contact this long after it, days: time enough
// to time it late and see it.
constexpr double kStaysAfterContact = 90.0 / Sky::kSecondsPerDay;

// The ring (0 at the centre) of a point at r Sun radii from the centre.
int RingOf(double r) { return std::clamp(static_cast<int>(r * r * kLimbRings), 0, kLimbRings - 1); }

void SetLimbColours() {
  for (int ring = 0; ring < kLimbRings; ++ring) {
    // The ring's middle radius, and its brightness there.
    const double r = std::sqrt((ring + 0.5) / kLimbRings);
    const double brightness = 1 - kLimbDarkening * (1 - std::sqrt(1 - r * r));
    KernGraf::SetRGBColor(kLimbColour + ring, 1, static_cast<int>(255 * brightness),
                          static_cast<int>(230 * brightness), static_cast<int>(40 * brightness));
  }
}

}  // namespace

void RenameSkyContact() {
  if (Class.renameSky != nullptr) Class.renameSky();
}

void ReportSkyContact(const std::array<std::optional<double>, 4>& contactsTt) {
  if (!ObservesTheSkyForAClass() || Class.reportSky == nullptr) return;
  // The second on the screen, as the student read it.
  const double ut = Sky::UtFromTt(Sky::kJ2000 + State.ModelTime);
  const double shown = std::round((ut - 0.5) * Sky::kSecondsPerDay) / Sky::kSecondsPerDay + 0.5;
  // The contact nearest in time is the one the student timed.
  int contact = 0;
  double nearest = 1e9;
  for (int c = 0; c < 4; ++c) {
    if (!contactsTt[c]) continue;
    const double apart = std::abs(Sky::UtFromTt(*contactsTt[c]) - shown);
    if (apart < nearest) contact = c, nearest = apart;
  }
  Class.reportSky(contact, shown);
}

int NextContact(const std::array<std::optional<double>, 4>& contactsTt, double tt) {
  for (int c = 0; c < 4; ++c)
    if (contactsTt[c] && *contactsTt[c] + kStaysAfterContact >= tt) return c;
  return -1;
}

DiscShade ShadeAt(const DiscScene& scene, double east, double north) {
  const double r = std::hypot(east, north);
  const double dv = std::hypot(east - scene.planet.east, north - scene.planet.north);
  if (r >= 1) return {false, 0};
  if (dv <= scene.planetRadius) return {true, KernGraf::ColorBlack};
  // The black drop: a neck from Venus's edge to the rim along the line from
  // the Sun's centre through Venus's, as wide as Venus where the gap closes
  // and narrowing as it opens.
  if (scene.neckWidth > 0) {
    const double vr = std::hypot(scene.planet.east, scene.planet.north);
    if (vr > 0) {
      const double ue = scene.planet.east / vr, un = scene.planet.north / vr;
      const double along = east * ue + north * un;     // from the Sun's centre
      const double across = std::abs(-east * un + north * ue);
      if (along >= vr && along <= 1 && across <= scene.neckWidth) return {true, KernGraf::ColorBlack};
    }
  }
  return {true, kLimbColour + RingOf(r)};
}

DiscScene SceneOf(const Spot& planet, double planetRadius, double gap, double gapPerSecond) {
  DiscScene scene{planet, planetRadius, 0};
  // The neck stands while Venus is inside and the gap narrower than it
  // closes or opens in the drop's seconds.
  const double reach = std::abs(gapPerSecond) * DropSeconds();
  if (DropSeconds() > 0 && gap > 0 && gap < reach) scene.neckWidth = planetRadius * 0.8 * (1 - gap / reach);
  return scene;
}

void DrawShadedRect(const DiscScene& scene, const Spot& corner, double scale, int left, int top, int width, int height) {
  using namespace KernGraf;
  SetLimbColours();
  // Row by row: where the row crosses the rings' circles, Venus's and the
  // neck's edges the colour may change; between two such columns it is
  // the colour at their middle.  A pixel's centre is at (column + 0.5).
  const double e0 = corner.east, n0 = corner.north;
  std::vector<double> cuts;
  const double vr = std::hypot(scene.planet.east, scene.planet.north);
  const double ue = vr > 0 ? scene.planet.east / vr : 0, un = vr > 0 ? scene.planet.north / vr : 0;
  for (int row = 0; row < height; ++row) {
    const double north = n0 - (row + 0.5) * scale;
    cuts.assign({0.0, static_cast<double>(width)});
    const auto cut = [&](double east) {
      const double column = std::ceil((e0 - east) / scale - 0.5);
      if (column > 0 && column < width) cuts.push_back(column);
    };
    const auto circle = [&](double ce, double cn, double r) {
      const double dn = north - cn;
      if (std::abs(dn) >= r) return;
      const double half = std::sqrt(r * r - dn * dn);
      cut(ce - half);
      cut(ce + half);
    };
    for (int ring = 1; ring <= kLimbRings; ++ring) circle(0, 0, std::sqrt(static_cast<double>(ring) / kLimbRings));
    if (scene.planetRadius > 0) circle(scene.planet.east, scene.planet.north, scene.planetRadius);
    if (scene.neckWidth > 0) {
      // The neck's sides (across = ±width) and its ends (along = vr, 1).
      if (std::abs(un) > 1e-12)
        for (const double w : {-scene.neckWidth, scene.neckWidth}) cut((north * ue - w) / un);
      if (std::abs(ue) > 1e-12)
        for (const double along : {vr, 1.0}) cut((along - north * un) / ue);
    }
    std::sort(cuts.begin(), cuts.end());
    // A run of one colour as a bar a pixel high: the canvas fills it as a span.
    const auto run = [&](int from, int to, int colour) {
      SetFill(255, colour, colour);
      FillBar(left + from, top + row, to - from, 1);
    };
    int runStart = 0, runColour = -2;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      const int a = static_cast<int>(cuts[i]), b = static_cast<int>(cuts[i + 1]);
      if (b <= a) continue;
      const DiscShade shade = ShadeAt(scene, e0 - ((a + b) / 2.0) * scale, north);
      const int colour = shade.onSun ? shade.colour : ColorWhite;
      if (colour != runColour) {
        if (runColour != -2) run(runStart, a, runColour);
        runStart = a;
        runColour = colour;
      }
    }
    if (runColour != -2) run(runStart, width, runColour);
  }
}

void DrawDarkenedSun(int cx, int cy, int radius) {
  // The disc's square, its corners the page's white.
  DrawShadedRect({}, {1.0 + 0.5 / radius, 1.0 + 0.5 / radius}, 1.0 / radius, cx - radius, cy - radius, 2 * radius + 1,
                 2 * radius + 1);
}

void DrawRimMagnifier(const DiscScene& scene, const Spot& centre, int left, int top, int side) {
  using namespace KernGraf;
  if (side < 16) return;
  // Sun radii per pixel.
  const double scale = 2 * kMagnifiedVenusRadii * scene.planetRadius / side;
  DrawShadedRect(scene, {centre.east + side / 2.0 * scale, centre.north + side / 2.0 * scale}, scale, left, top, side, side);
  // Its frame.
  DrawLine(left, top, left + side, top, ColorBlack);
  DrawLine(left + side, top, left + side, top + side, ColorBlack);
  DrawLine(left + side, top + side, left, top + side, ColorBlack);
  DrawLine(left, top + side, left, top, ColorBlack);
}

}  // namespace Simulation
