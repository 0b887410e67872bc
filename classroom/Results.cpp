// The class's results: distances from the model, a robust line to find the
// reports far off, and the least-squares fit of the rest, each place
// weighted by how far its timing error moves it off the line, with
// Student's t.
#include "Results.h"

#include "ClassModel.h"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace classroom {

namespace {

// A report is far off when its place lies further from the robust line
// than three robust standard deviations (from the median of the absolute
// residuals), and further than three of the class's steps of 0.1 d, both
// in days of timing error: a report a step early or late, on a line fitted
// to a few places, keeps within them, and a class that timed in fine steps
// keeps every report it timed well.
constexpr double kFarOffSigmas = 3;
constexpr double kLeastFarOff = 0.3;
// The standard deviation of a normal distribution per median absolute
// deviation.
constexpr double kSigmaPerMad = 1.4826;
// The confidence of the range of r.
constexpr double kConfidence = 0.95;
// Half the span over which a place's drift across its line is taken.
constexpr double kDriftDays = 0.01;

// A timing error moves an observation off the line by less where the
// mark moves along with the line; never counted as less than half of it,
// so that no place weighs many times the others on the strength of its
// geometry alone.
constexpr double kLeastSpread = 0.5;

// One observation: the reports of one place of one class for a line,
// which time the same crossing.
struct Observation {
  double distance = 0, time = 0;
  double drift = 0;   // how fast the place's distance across the line changes then, AU a day
  double spread = 1;  // days off the line per day of timing error
  std::vector<ResultRow*> rows;
};

struct Fit {
  double slope = 0, intercept = 0, slopeError = 0;
  bool fitted = false;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t m = values.size() / 2;
  return values.size() % 2 == 1 ? values[m] : (values[m - 1] + values[m]) / 2;
}

// Siegel's repeated median: for each point the median of the slopes to the
// others, and the median of those.  Half the points may lie anywhere
// without moving it, so one slip among five is seen.
Fit RobustLine(const std::vector<Observation>& points) {
  Fit fit;
  std::vector<double> medians;
  for (const Observation& a : points) {
    std::vector<double> slopes;
    for (const Observation& b : points)
      if (b.distance != a.distance) slopes.push_back((b.time - a.time) / (b.distance - a.distance));
    if (!slopes.empty()) medians.push_back(Median(slopes));
  }
  if (medians.empty()) return fit;
  fit.slope = Median(medians);
  std::vector<double> intercepts;
  for (const Observation& p : points) intercepts.push_back(p.time - fit.slope * p.distance);
  fit.intercept = Median(intercepts);
  fit.fitted = true;
  return fit;
}

// A report `e` days late lies e (1 - k drift) days off the line of slope
// k: the place's distance across the line moved on meanwhile.  Each
// observation's spread for a line of this slope.
void SetSpreads(std::vector<Observation>& points, double slope) {
  for (Observation& p : points) p.spread = std::max(std::abs(1 - slope * p.drift), kLeastSpread);
}

// How far the observation lies from the line, in days of timing error.
double TimingError(const Fit& fit, const Observation& p) {
  return std::abs(p.time - fit.intercept - fit.slope * p.distance) / p.spread;
}

// An observation's weight: its reports' number over its spread squared, so
// that every place counts as its timings do.
double WeightOf(const Observation& p) { return static_cast<double>(std::max<std::size_t>(p.rows.size(), 1)) / (p.spread * p.spread); }

// Least squares through the points, each by its weight, with the slope's
// standard error.
Fit LeastSquares(const std::vector<const Observation*>& points) {
  Fit fit;
  if (points.size() < 2) return fit;
  double weights = 0, meanD = 0, meanT = 0;
  for (const Observation* p : points) weights += WeightOf(*p);
  for (const Observation* p : points) {
    const double w = WeightOf(*p) / weights;
    meanD += w * p->distance, meanT += w * p->time;
  }
  double sdd = 0, sdt = 0;
  for (const Observation* p : points) {
    const double w = WeightOf(*p);
    sdd += w * (p->distance - meanD) * (p->distance - meanD), sdt += w * (p->distance - meanD) * (p->time - meanT);
  }
  if (sdd <= 0) return fit;
  fit.slope = sdt / sdd;
  fit.intercept = meanT - fit.slope * meanD;
  fit.fitted = true;
  if (points.size() > 2) {
    double squares = 0;
    for (const Observation* p : points) squares += std::max<std::size_t>(p->rows.size(), 1) * std::pow(TimingError(fit, *p), 2);
    fit.slopeError = std::sqrt(squares / (static_cast<double>(points.size()) - 2) / sdd);
  }
  return fit;
}

// How far off the least squares through `points` the observation `p` may
// lie, against how far it may lie off the true line: the square root of
// one plus the variance of the line at p's distance (its weighted mean's
// and its slope's) over p's own (its timings' scatter over their number,
// in p's days of timing error).
double Straying(const std::vector<const Observation*>& points, const Observation& p) {
  double weights = 0, meanD = 0;
  for (const Observation* q : points) weights += WeightOf(*q);
  for (const Observation* q : points) meanD += WeightOf(*q) / weights * q->distance;
  double sdd = 0;
  for (const Observation* q : points) sdd += WeightOf(*q) * (q->distance - meanD) * (q->distance - meanD);
  const double line = 1 / weights + (p.distance - meanD) * (p.distance - meanD) / sdd;
  const double timings = static_cast<double>(std::max<std::size_t>(p.rows.size(), 1));
  return std::sqrt(1 + timings * line / (p.spread * p.spread));
}

double SunDistanceOf(double slope) { return Simulation::SynodicPeriod / (2 * Simulation::kPi * std::abs(slope)); }

// Marks the observations far off their line (and their rows), and returns
// the others.  The robust line names the ones that may be; the least
// squares through the rest is the line they are judged by, so that a good
// place at the end of a short line is not lost to the robust line's own
// wobble.  Both judge in days of timing error.
std::vector<const Observation*> NotFarOff(std::vector<Observation>& points) {
  std::vector<const Observation*> kept;
  for (const Observation& p : points) kept.push_back(&p);
  const Fit robust = RobustLine(points);
  if (!robust.fitted) return kept;
  SetSpreads(points, robust.slope);
  if (static_cast<int>(points.size()) <= kLeastPlacesForAFit) return kept;
  std::vector<double> errors;
  for (const Observation& p : points) errors.push_back(TimingError(robust, p));
  const double limit = std::max(kFarOffSigmas * kSigmaPerMad * Median(errors), kLeastFarOff);
  std::vector<const Observation*> near;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (errors[i] <= limit) near.push_back(&points[i]);
  if (!LeastSquares(near).fitted) return kept;
  kept.clear();
  for (Observation& p : points) {
    // Each place by the line through the others near theirs, and by how
    // far that line may stray at its distance: a good place at the end of
    // a short line is not lost to the others' wobble.
    std::vector<const Observation*> others;
    for (const Observation* q : near)
      if (q != &p) others.push_back(q);
    const Fit judge = LeastSquares(others);
    const double allowed = limit * (judge.fitted ? Straying(others, p) : 1);
    const Fit& by = judge.fitted ? judge : robust;
    const bool farOff = TimingError(by, p) > allowed;
    // A report of a group that slipped on its own is marked; the group's
    // median keeps the place.
    for (ResultRow* row : p.rows)
      row->farOff = farOff || std::abs(row->time - by.intercept - by.slope * row->distance) / p.spread > allowed;
    if (!farOff) kept.push_back(&p);
  }
  return kept;
}

LineFit FitOf(Line line, std::vector<Observation> points) {
  const std::vector<const Observation*> kept = NotFarOff(points);
  LineFit result;
  for (const Observation* p : kept)
    for (const ResultRow* row : p->rows) result.used += row->farOff ? 0 : 1;
  result.places = static_cast<int>(kept.size());
  const Fit fit = LeastSquares(kept);
  result.fitted = fit.fitted && fit.slope != 0 && result.places >= kLeastPlacesForAFit;
  if (!result.fitted) return result;
  result.slope = fit.slope;
  result.intercept = fit.intercept;
  result.sunDistance = SunDistanceOf(fit.slope);
  const boost::math::students_t t(result.places - 2);
  const double quantile = boost::math::quantile(t, (1 + kConfidence) / 2);
  result.uncertainty = quantile * result.sunDistance * fit.slopeError / std::abs(fit.slope);
  // The same fit of exact timings at the same places.
  std::vector<Observation> exact;
  for (const Observation* p : kept) {
    const ResultRow& first = *p->rows.front();
    const Simulation::ObserverModel observer = ClassObserver(first.place, first.epoch, first.places);
    const double time = CrossingTime(observer, line, first.epoch);
    exact.push_back({DistanceAcross(observer, line, first.epoch, time), time, p->drift, p->spread, {}});
  }
  std::vector<const Observation*> all;
  for (const Observation& p : exact) all.push_back(&p);
  result.exactDistance = SunDistanceOf(LeastSquares(all).slope);
  return result;
}

}  // namespace

Results WorkOut(const std::vector<ClassRecord>& records) {
  Results results;
  // What the teacher removed from a class stays out of it, also where a
  // page's own file still holds it; a contact the student timed again
  // after the removal is another report, and counts.
  std::set<std::pair<double, std::string>> removedDevices;
  std::set<std::tuple<double, std::string, Line, double>> removedReports;
  for (const ClassRecord& record : records) {
    for (const std::string& device : record.removed) removedDevices.insert({record.epoch, device});
    for (const Report& r : record.removedReports) removedReports.insert({record.epoch, r.device, r.line, r.time});
  }
  // A report by its class, device and line: the same report read from two
  // files is one, the later file's.
  std::map<std::tuple<double, std::string, Line>, std::size_t> seen;
  for (const ClassRecord& record : records) {
    for (const Report& report : record.reports) {
      const Student* student = record.StudentOf(report.device);
      if (student == nullptr || removedDevices.contains({record.epoch, report.device}) ||
          removedReports.contains({record.epoch, report.device, report.line, report.time}))
        continue;
      ResultRow row;
      row.device = report.device;
      row.name = student->name;
      row.place = student->place;
      row.line = report.line;
      row.epoch = record.epoch;
      row.places = record.places;
      row.time = report.time;
      row.distance = DistanceAcross(ClassObserver(row.place, row.epoch, row.places), report.line, record.epoch, report.time);
      const auto [at, added] = seen.try_emplace({record.epoch, report.device, report.line}, results.rows.size());
      if (added) results.rows.push_back(row);
      else results.rows[at->second] = row;
    }
  }
  // By place, as a class reads them out.
  std::stable_sort(results.rows.begin(), results.rows.end(), [](const ResultRow& a, const ResultRow& b) {
    return a.place != b.place ? a.place < b.place : a.line < b.line;
  });
  for (const Line line : {Line::In, Line::Out}) {
    // The reports of one place of one class time one crossing: one
    // observation.
    std::map<std::tuple<double, PlaceRule, int>, Observation> byPlace;
    for (ResultRow& row : results.rows)
      if (row.line == line) byPlace[{row.epoch, row.places, row.place}].rows.push_back(&row);
    std::vector<Observation> points;
    for (auto& [key, point] : byPlace) {
      const auto& [epoch, rule, place] = key;
      const Simulation::ObserverModel observer = ClassObserver(place, epoch, rule);
      // The group's median time: one student's slip moves it not at all.
      std::vector<double> times;
      for (const ResultRow* row : point.rows) times.push_back(row->time);
      point.time = Median(times);
      point.distance = DistanceAcross(observer, line, epoch, point.time);
      point.drift = (DistanceAcross(observer, line, epoch, point.time + kDriftDays) -
                     DistanceAcross(observer, line, epoch, point.time - kDriftDays)) / (2 * kDriftDays);
      points.push_back(point);
    }
    results.lines[static_cast<int>(line)] = FitOf(line, std::move(points));
  }
  return results;
}

}  // namespace classroom
