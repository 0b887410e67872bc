// Contact times: the moments at which the Earth's centre and the observer
// mark cross the two shadow lines beyond Venus, the transits they make up,
// and the Sun's distance that Delisle's method recovers from them.
//
// Everything here is in world units of the model, in the sidereal frame (a
// crossing happens at the same moment in either view).
#include "Simulation.h"

#include "geometry/Kern2Graf.h"

#include <algorithm>
#include <cmath>

namespace Simulation {

namespace {

struct Point2 {
  double x, y;
};

Point2 Minus(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
Point2 OnCircle(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }

// Half a synodic period: an observer crossing belongs to the centre's
// crossing of the same line that is nearest in time, within this.
constexpr double kPairingWindow = SynodicPeriod / 4;

// Where the distance of `point` from `line` is zero between t0 and t1, which
// it has opposite signs at: linear interpolation between the two, refined a
// few times on the model itself (regula falsi, Illinois variant), so that the
// moment hardly depends on the length of the step.
double CrossingMoment(int point, int line, double t0, double f0, double t1, double f1) {
  double t = t0 + (t1 - t0) * f0 / (f0 - f1);
  for (int i = 0; i < 12 && std::abs(t1 - t0) > 1e-9; ++i) {
    const double f = ContactGeometryAt(t).distance[point][line];
    if (f == 0) break;
    if ((f < 0) == (f0 < 0)) {
      t0 = t, f0 = f, f1 /= 2;
    } else {
      t1 = t, f1 = f, f0 /= 2;
    }
    t = t0 + (t1 - t0) * f0 / (f0 - f1);
  }
  return t;
}

}  // namespace

ContactGeometry ContactGeometryAt(double t) {
  ContactGeometry g;
  const double venusAzimuth = VenusRate * t + VenusPhase;
  const Point2 venus = OnCircle(VenusOrbitRadius, venusAzimuth);
  const Point2 earth = OnCircle(EarthOrbitRadius, EarthRate * t);
  const Point2 observer = OnCircle(State.EarthRadiusWorld, ObserverRate * t + ObserverPhase);
  const double sunRadius = Kern2Graf::ScreenToWorldX(State.SunRadius) - Kern2Graf::ScreenToWorldX(0);
  const Point2 rim[2] = {OnCircle(sunRadius, venusAzimuth + kPi / 2), OnCircle(sunRadius, venusAzimuth - kPi / 2)};
  const Point2 points[2] = {earth, {earth.x + observer.x, earth.y + observer.y}};
  for (int line = 0; line < 2; ++line) {
    const Point2 along = Minus(venus, rim[line]);
    const double length = std::hypot(along.x, along.y);
    for (int p = 0; p < 2; ++p) {
      g.distance[p][line] = Cross(along, Minus(points[p], rim[line])) / length;
      g.beyondVenus[p][line] = Dot(along, Minus(points[p], venus)) > 0;
    }
  }
  return g;
}

bool CentreInShadow(double t) {
  const ContactGeometry g = ContactGeometryAt(t);
  // Beyond Venus the shadow lies between the lines: on opposite sides of them.
  return g.beyondVenus[kCentre][0] && (g.distance[kCentre][0] < 0) != (g.distance[kCentre][1] < 0);
}

void ResetContacts() {
  State.Crossings.clear();
  State.CentreInsideAtStart = CentreInShadow(State.ModelTime);
}

void RecordContacts(double t0, double t1, double shown0) {
  if (t0 == t1) return;
  const ContactGeometry before = ContactGeometryAt(t0), after = ContactGeometryAt(t1);
  const int points = State.LargeEarth ? 2 : 1;  // the mark exists with the large Earth only
  for (int p = 0; p < points; ++p) {
    for (int line = 0; line < 2; ++line) {
      const double f0 = before.distance[p][line], f1 = after.distance[p][line];
      if ((f0 < 0) == (f1 < 0)) continue;
      const double t = CrossingMoment(p, line, t0, f0, t1, f1);
      if (!ContactGeometryAt(t).beyondVenus[p][line]) continue;  // the line's part between the Sun and Venus
      State.Crossings.push_back({p == kObserver, line, t, shown0 + (t - t0)});
    }
  }
}

std::vector<Transit> Transits() {
  std::vector<Transit> transits;
  bool inside = State.CentreInsideAtStart;
  const Crossing* entry = nullptr;
  for (const Crossing& c : State.Crossings) {
    if (c.observer) continue;
    if (!inside) {
      inside = true;
      entry = &c;
      transits.push_back({c, c, false});
      continue;
    }
    inside = false;
    if (entry != nullptr && c.line != entry->line) {
      transits.back().out = c;
      transits.back().complete = true;
    } else if (entry != nullptr) {
      transits.pop_back();  // it left by the line it came in by: no passage
    }
    entry = nullptr;
  }
  return transits;
}

std::vector<Measurement> Measurements() {
  const std::vector<Transit> transits = Transits();
  std::vector<Measurement> rows;
  for (const Crossing& o : State.Crossings) {
    if (!o.observer) continue;
    Measurement m;
    m.observer = o;
    // The centre's crossing of the same line nearest in time.
    double nearest = kPairingWindow;
    for (std::size_t i = 0; i < transits.size(); ++i) {
      for (const bool isIn : {true, false}) {
        if (!isIn && !transits[i].complete) continue;
        const Crossing& c = isIn ? transits[i].in : transits[i].out;
        if (c.line != o.line || std::abs(c.modelTime - o.modelTime) >= nearest) continue;
        nearest = std::abs(c.modelTime - o.modelTime);
        m.transit = static_cast<int>(i) + 1;
        m.entering = isIn;
        m.centre = c;
      }
    }
    if (m.transit > 0) {
      m.deltaT = o.modelTime - m.centre.modelTime;
      const ContactGeometry g = ContactGeometryAt(o.modelTime);
      m.baseline = std::abs(g.distance[kCentre][o.line] - g.distance[kObserver][o.line]);
      if (m.deltaT != 0) m.distance = m.baseline * SynodicPeriod / (2 * kPi * std::abs(m.deltaT));
    }
    rows.push_back(m);
  }
  return rows;
}

}  // namespace Simulation
