// The class's shared model.
#include "ClassModel.h"

#include <algorithm>
#include <cmath>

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

double PlaceAngle(int place) {
  // The van der Corput sequence in base 2: each new place halves the
  // largest gap left.
  double fraction = 0, weight = 0.5;
  for (unsigned n = static_cast<unsigned>(std::max(place - 1, 0)); n != 0; n >>= 1, weight /= 2)
    if ((n & 1) != 0) fraction += weight;
  return Simulation::ObserverPhase + 2 * Simulation::kPi * fraction;
}

Simulation::ObserverModel ClassObserver(int place) {
  return {kSunPixels / kPixelsPerUnit, Simulation::LargeEarthRadius / kPixelsPerUnit, PlaceAngle(place)};
}

namespace {

// Walks the lesson's transits from its start, handing `visit` each one's
// class epoch with its number (from 1) until it returns false or the last
// transit a class may observe is past.
template <typename Visit>
void WalkTransits(int most, Visit visit) {
  const Simulation::ObserverModel model = ClassObserver(1);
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
  const Simulation::ObserverModel model = ClassObserver(1);
  const double entering = Simulation::NextTransitStartOf(model, epoch, 1);
  // The line the centre has just crossed changed its side.
  const Simulation::ContactGeometry before = Simulation::ContactGeometryOf(model, entering - 1e-3);
  const Simulation::ContactGeometry after = Simulation::ContactGeometryOf(model, entering + 1e-3);
  const bool first = (before.distance[Simulation::kCentre][0] < 0) != (after.distance[Simulation::kCentre][0] < 0);
  const int in = first ? 0 : 1;
  return line == Line::In ? in : 1 - in;
}

double DistanceAcross(int place, Line line, double epoch, double time) {
  const int index = LineIndex(line, epoch);
  const Simulation::ContactGeometry g = Simulation::ContactGeometryOf(ClassObserver(place), epoch + time);
  return g.distance[Simulation::kCentre][index] - g.distance[Simulation::kObserver][index];
}

double CrossingTime(int place, Line line, double epoch) {
  const int index = LineIndex(line, epoch);
  const Simulation::ObserverModel model = ClassObserver(place);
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

TimeWindow ReportWindow(Line line, double epoch) {
  const int index = LineIndex(line, epoch);
  const Simulation::ObserverModel model = ClassObserver(1);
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
