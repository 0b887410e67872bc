// The class's results: distances from the model, a robust line to find the
// reports far off, and the least-squares fit of the rest with Student's t.
#include "Results.h"

#include "ClassModel.h"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace classroom {

namespace {

// A report is far off when its place's time lies further from the robust
// line than three robust standard deviations (from the median of the
// absolute residuals), and further than two and a half of the class's
// steps of 0.1 d: a report a step early or late lies up to twice that from
// the line where the mark moves against it, and a class that timed in fine
// steps keeps every report it timed well.
constexpr double kFarOffSigmas = 3;
constexpr double kLeastFarOff = 0.25;
// The standard deviation of a normal distribution per median absolute
// deviation.
constexpr double kSigmaPerMad = 1.4826;
// The confidence of the range of r.
constexpr double kConfidence = 0.95;

// One observation: the reports of one place of one class for a line,
// which time the same crossing.
struct Observation {
  double distance = 0, time = 0;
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

// Least squares through the points, with the slope's standard error.
Fit LeastSquares(const std::vector<const Observation*>& points) {
  Fit fit;
  const double n = static_cast<double>(points.size());
  if (points.size() < 2) return fit;
  double meanD = 0, meanT = 0;
  for (const Observation* p : points) meanD += p->distance / n, meanT += p->time / n;
  double sdd = 0, sdt = 0;
  for (const Observation* p : points) sdd += (p->distance - meanD) * (p->distance - meanD), sdt += (p->distance - meanD) * (p->time - meanT);
  if (sdd <= 0) return fit;
  fit.slope = sdt / sdd;
  fit.intercept = meanT - fit.slope * meanD;
  fit.fitted = true;
  if (points.size() > 2) {
    double squares = 0;
    for (const Observation* p : points) squares += std::pow(p->time - fit.intercept - fit.slope * p->distance, 2);
    fit.slopeError = std::sqrt(squares / (n - 2) / sdd);
  }
  return fit;
}

double SunDistanceOf(double slope) { return Simulation::SynodicPeriod / (2 * Simulation::kPi * std::abs(slope)); }

// Marks the observations far off their line (and their rows), and returns
// the others.  The robust line names the ones that may be; the least
// squares through the rest is the line they are judged by, so that a good
// place at the end of a short line is not lost to the robust line's own
// wobble.
std::vector<const Observation*> NotFarOff(std::vector<Observation>& points) {
  std::vector<const Observation*> kept;
  for (const Observation& p : points) kept.push_back(&p);
  const Fit robust = RobustLine(points);
  if (!robust.fitted || static_cast<int>(points.size()) <= kLeastPlacesForAFit) return kept;
  const auto residual = [](const Fit& fit, const Observation& p) { return std::abs(p.time - fit.intercept - fit.slope * p.distance); };
  std::vector<double> residuals;
  for (const Observation& p : points) residuals.push_back(residual(robust, p));
  const double limit = std::max(kFarOffSigmas * kSigmaPerMad * Median(residuals), kLeastFarOff);
  std::vector<const Observation*> near;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (residuals[i] <= limit) near.push_back(&points[i]);
  const Fit judge = LeastSquares(near);
  if (!judge.fitted) return kept;
  kept.clear();
  for (Observation& p : points) {
    const bool farOff = residual(judge, p) > limit;
    for (ResultRow* row : p.rows) row->farOff = farOff;
    if (!farOff) kept.push_back(&p);
  }
  return kept;
}

LineFit FitOf(Line line, std::vector<Observation> points) {
  const std::vector<const Observation*> kept = NotFarOff(points);
  LineFit result;
  for (const Observation* p : kept) result.used += static_cast<int>(p->rows.size());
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
    const double time = CrossingTime(first.place, line, first.epoch);
    exact.push_back({DistanceAcross(first.place, line, first.epoch, time), time, {}});
  }
  std::vector<const Observation*> all;
  for (const Observation& p : exact) all.push_back(&p);
  result.exactDistance = SunDistanceOf(LeastSquares(all).slope);
  return result;
}

}  // namespace

Results WorkOut(const std::vector<ClassRecord>& records) {
  Results results;
  // A report by its class, device and line: the same report read from two
  // files is one, the later file's.
  std::map<std::tuple<double, std::string, Line>, std::size_t> seen;
  for (const ClassRecord& record : records) {
    for (const Report& report : record.reports) {
      const Student* student = record.StudentOf(report.device);
      if (student == nullptr) continue;
      ResultRow row;
      row.name = student->name;
      row.place = student->place;
      row.line = report.line;
      row.epoch = record.epoch;
      row.time = report.time;
      row.distance = DistanceAcross(student->place, report.line, record.epoch, report.time);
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
    // The reports of one place of one class time one crossing: their mean
    // is one observation.
    std::map<std::pair<double, int>, Observation> byPlace;
    for (ResultRow& row : results.rows)
      if (row.line == line) byPlace[{row.epoch, row.place}].rows.push_back(&row);
    std::vector<Observation> points;
    for (auto& [key, point] : byPlace) {
      for (const ResultRow* row : point.rows) point.time += row->time / static_cast<double>(point.rows.size());
      point.distance = DistanceAcross(key.second, line, key.first, point.time);
      points.push_back(point);
    }
    results.lines[static_cast<int>(line)] = FitOf(line, std::move(points));
  }
  return results;
}

}  // namespace classroom
