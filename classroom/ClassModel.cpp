// The class's shared model.
#include "ClassModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace classroom {

namespace {

// Pixels per world unit of a run on a screen 1080 pixels high, and the
// Sun's and the large Earth's drawn radii there.
constexpr double kPixelsPerUnit = 1079 / (2 * Simulation::WorldHalfHeight);
constexpr int kSunPixels = 20;
// Epochs read back from a file are the ones written, to the last bit; this
// only allows for another machine's last digit.
constexpr double kSameEpochDays = 1e-9;
// The class clock's days a transit's crossings are looked for in, in steps
// short beside the Earth's crossing of a line (some nine days).
constexpr double kTransitSpanDays = 40, kWalkDays = 0.05;
// A report up to this far outside the days a line can be crossed is still
// the class's, a slip the results mark; beyond, it is no crossing of this
// transit.
constexpr double kReportMarginDays = 2;

}  // namespace

namespace {

// The n-th angle (from 0) of the even spread: the van der Corput sequence
// in base 2, where each new place halves the largest gap left.
double SpreadAngle(unsigned n) {
  double fraction = 0, weight = 0.5;
  for (; n != 0; n >>= 1, weight /= 2)
    if ((n & 1) != 0) fraction += weight;
  return Simulation::ObserverPhase + 2 * Simulation::kPi * fraction;
}

Simulation::ObserverModel ObserverAt(double angle) {
  return {kSunPixels / kPixelsPerUnit, Simulation::LargeEarthRadius / kPixelsPerUnit, angle};
}

bool Decidable(const Simulation::ObserverModel& observer, double epoch);

// Today's places of a class: the angles of the spread whose crossings can
// be told, worked out once a class and kept, since every report's distance
// asks for them.
double DecidableAngle(int place, double epoch) {
  struct Places {
    std::vector<double> angles;  // the decidable ones, in the order places take them
    unsigned tried = 0;          // the spread's angles looked at so far
  };
  static std::mutex lock;
  static std::map<double, Places> classes;  // by epoch
  std::lock_guard<std::mutex> hold(lock);
  Places& found = classes[epoch];
  const std::size_t wanted = static_cast<std::size_t>(std::clamp(place, 1, kMaxPlace));
  // Most of the rim crosses in sight: the bound is never reached.
  for (; found.angles.size() < wanted && found.tried < 16u * kMaxPlace; ++found.tried)
    if (Decidable(ObserverAt(SpreadAngle(found.tried)), epoch)) found.angles.push_back(SpreadAngle(found.tried));
  return found.angles.empty() ? SpreadAngle(0) : found.angles[std::min(wanted, found.angles.size()) - 1];
}

}  // namespace

double PlaceAngle(int place, double epoch, PlaceRule rule) {
  if (rule == PlaceRule::Spread) return SpreadAngle(static_cast<unsigned>(std::max(place - 1, 0)));
  return DecidableAngle(place, epoch);
}

Simulation::ObserverModel ClassObserver(int place, double epoch, PlaceRule rule) {
  return ObserverAt(PlaceAngle(place, epoch, rule));
}

Simulation::ObserverModel ClassSizes() { return ObserverAt(Simulation::ObserverPhase); }

namespace {

// Walks the lesson's transits from its start, handing `visit` each one's
// class epoch with its number (from 1) until it returns false or the last
// transit a class may observe is past.
template <typename Visit>
void WalkTransits(int most, Visit visit) {
  const Simulation::ObserverModel model = ClassSizes();
  double start = Simulation::StartTime;
  for (int n = 1; n <= most; ++n) {
    const double entering = Simulation::NextTransitStartOf(model, start, 1);
    if (!visit(n, entering - Simulation::JumpLead(model.earthRadius))) return;
    start = entering + Simulation::SynodicPeriod / 2;  // past this transit
  }
}

}  // namespace

double ClassEpoch(int transit) {
  double epoch = 0;
  WalkTransits(std::max(transit, 1), [&](int, double e) { return epoch = e, true; });
  return epoch;
}

int TransitOfEpoch(double epoch) {
  int found = 0;
  WalkTransits(kMaxTransit, [&](int n, double e) {
    if (std::abs(e - epoch) < kSameEpochDays) found = n;
    return found == 0 && e < epoch + 1;
  });
  return found;
}

int LineIndex(Line line, double epoch) {
  const Simulation::ObserverModel model = ClassSizes();
  const double entering = Simulation::NextTransitStartOf(model, epoch, 1);
  // The line the centre has just crossed changed its side.
  const Simulation::ContactGeometry before = Simulation::ContactGeometryOf(model, entering - 1e-3);
  const Simulation::ContactGeometry after = Simulation::ContactGeometryOf(model, entering + 1e-3);
  const bool first = (before.distance[Simulation::kCentre][0] < 0) != (after.distance[Simulation::kCentre][0] < 0);
  const int in = first ? 0 : 1;
  return line == Line::In ? in : 1 - in;
}

double DistanceAcross(const Simulation::ObserverModel& observer, Line line, double epoch, double time) {
  const int index = LineIndex(line, epoch);
  const Simulation::ContactGeometry g = Simulation::ContactGeometryOf(observer, epoch + time);
  return g.distance[Simulation::kCentre][index] - g.distance[Simulation::kObserver][index];
}

double DistanceAcross(int place, Line line, double epoch, double time) {
  return DistanceAcross(ClassObserver(place, epoch), line, epoch, time);
}

namespace {

// The class clock's time at which the mark crosses the line of `index`;
// 0 when it crosses none.
double CrossingOf(const Simulation::ObserverModel& model, int index, double epoch) {
  const auto across = [&](double t) { return Simulation::ContactGeometryOf(model, epoch + t); };
  // Walk the transit and the days around it in small steps until the
  // mark's side of the line changes beyond Venus, then halve the step.
  for (double t = 0; t < kTransitSpanDays; t += kWalkDays) {
    const Simulation::ContactGeometry a = across(t), b = across(t + kWalkDays);
    const double fa = a.distance[Simulation::kObserver][index], fb = b.distance[Simulation::kObserver][index];
    if ((fa < 0) == (fb < 0) || !b.beyondVenus[Simulation::kObserver][index]) continue;
    double low = t, high = t + kWalkDays;
    for (int i = 0; i < 50; ++i) {
      const double middle = (low + high) / 2;
      ((across(middle).distance[Simulation::kObserver][index] < 0) == (fa < 0) ? low : high) = middle;
    }
    return (low + high) / 2;
  }
  return 0;
}

// A crossing can be told when the mark moves across its line at least half
// as fast as the line sweeps over the Earth's centre; slower, the mark runs
// along the line for days, and no step stands out as the crossing's.
constexpr double kLeastCrossingSpeed = 0.5;
constexpr double kSpeedDays = 0.01;  // half the span the speeds are taken over

bool Decidable(const Simulation::ObserverModel& observer, double epoch) {
  for (const int index : {0, 1}) {
    const double t = CrossingOf(observer, index, epoch);
    if (t == 0) return false;
    const Simulation::ContactGeometry a = Simulation::ContactGeometryOf(observer, epoch + t - kSpeedDays);
    const Simulation::ContactGeometry b = Simulation::ContactGeometryOf(observer, epoch + t + kSpeedDays);
    const double mark = b.distance[Simulation::kObserver][index] - a.distance[Simulation::kObserver][index];
    const double centre = b.distance[Simulation::kCentre][index] - a.distance[Simulation::kCentre][index];
    if (std::abs(mark) < kLeastCrossingSpeed * std::abs(centre)) return false;
  }
  return true;
}

}  // namespace

double CrossingTime(const Simulation::ObserverModel& observer, Line line, double epoch) {
  return CrossingOf(observer, LineIndex(line, epoch), epoch);
}

double CrossingTime(int place, Line line, double epoch) { return CrossingTime(ClassObserver(place, epoch), line, epoch); }

TimeWindow ReportWindow(Line line, double epoch) {
  const int index = LineIndex(line, epoch);
  const Simulation::ObserverModel model = ClassSizes();
  // The days on which the centre lies within an Earth's radius of the line
  // beyond Venus: some point of the rim is on it.
  TimeWindow window{kTransitSpanDays, 0};
  for (double t = 0; t <= kTransitSpanDays; t += kWalkDays) {
    const Simulation::ContactGeometry g = Simulation::ContactGeometryOf(model, epoch + t);
    if (!g.beyondVenus[Simulation::kCentre][index] || std::abs(g.distance[Simulation::kCentre][index]) > model.earthRadius) continue;
    window.first = std::min(window.first, t);
    window.last = std::max(window.last, t);
  }
  return {window.first - kWalkDays - kReportMarginDays, window.last + kWalkDays + kReportMarginDays};
}

}  // namespace classroom
