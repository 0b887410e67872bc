// The class's results: distances from the model, fits, and the reports far
// off them.
#include "Results.h"

#include "ClassModel.h"

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

struct Fit {
  double slope = 0, intercept = 0, standardError = 0;
  bool fitted = false;
};

// Least squares through the rows of a line that are not far off.
Fit FitLine(const std::vector<const ResultRow*>& rows) {
  Fit fit;
  const double n = static_cast<double>(rows.size());
  if (rows.size() < 2) return fit;
  double meanD = 0, meanT = 0;
  for (const ResultRow* r : rows) meanD += r->distance / n, meanT += r->time / n;
  double sdd = 0, sdt = 0;
  for (const ResultRow* r : rows) sdd += (r->distance - meanD) * (r->distance - meanD), sdt += (r->distance - meanD) * (r->time - meanT);
  if (sdd <= 0) return fit;
  fit.slope = sdt / sdd;
  fit.intercept = meanT - fit.slope * meanD;
  fit.fitted = true;
  if (rows.size() > 2) {
    double squares = 0;
    for (const ResultRow* r : rows) squares += std::pow(r->time - fit.intercept - fit.slope * r->distance, 2);
    fit.standardError = std::sqrt(squares / (n - 2) / sdd);
  }
  return fit;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t m = values.size() / 2;
  return values.size() % 2 == 1 ? values[m] : (values[m - 1] + values[m]) / 2;
}

// A report is far off when its time lies further from the fit than three
// robust standard deviations of the rest (from the median of the absolute
// residuals), and further than a tenth of a day, the usual step: a class
// that timed well keeps every report.
constexpr double kFarOffSigmas = 3;
constexpr double kLeastFarOff = 0.1;

LineFit FitOf(std::vector<ResultRow*> rows) {
  std::vector<const ResultRow*> all(rows.begin(), rows.end());
  Fit fit = FitLine(all);
  if (fit.fitted && rows.size() >= 4) {
    std::vector<double> residuals;
    for (const ResultRow* r : rows) residuals.push_back(std::abs(r->time - fit.intercept - fit.slope * r->distance));
    const double limit = std::max(kFarOffSigmas * 1.4826 * Median(residuals), kLeastFarOff);
    std::vector<const ResultRow*> kept;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rows[i]->farOff = residuals[i] > limit;
      if (!rows[i]->farOff) kept.push_back(rows[i]);
    }
    fit = FitLine(kept);
    all = kept;
  }
  LineFit line;
  line.used = static_cast<int>(all.size());
  line.fitted = fit.fitted && fit.slope != 0;
  if (!line.fitted) return line;
  line.slope = fit.slope;
  line.intercept = fit.intercept;
  line.sunDistance = Simulation::SynodicPeriod / (2 * Simulation::kPi * std::abs(fit.slope));
  line.uncertainty = 2 * line.sunDistance * fit.standardError / std::abs(fit.slope);
  return line;
}

}  // namespace

Results WorkOut(const std::vector<ClassRecord>& records) {
  Results results;
  for (const ClassRecord& record : records) {
    for (const Report& report : record.reports) {
      const Student* student = record.StudentOf(report.device);
      if (student == nullptr) continue;
      ResultRow row;
      row.name = student->name;
      row.place = student->place;
      row.line = report.line;
      row.time = report.time;
      row.distance = DistanceAcross(student->place, report.line, record.epoch, report.time);
      results.rows.push_back(row);
    }
  }
  // By place, as a class reads them out.
  std::stable_sort(results.rows.begin(), results.rows.end(), [](const ResultRow& a, const ResultRow& b) {
    return a.place != b.place ? a.place < b.place : a.line < b.line;
  });
  for (const Line line : {Line::In, Line::Out}) {
    std::vector<ResultRow*> rows;
    for (ResultRow& row : results.rows)
      if (row.line == line) rows.push_back(&row);
    results.lines[static_cast<int>(line)] = FitOf(rows);
  }
  return results;
}

}  // namespace classroom
