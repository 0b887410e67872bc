// Results - what the class's reports give: for each report the observer's
// distance across its line, worked out from the model at the reported
// moment; for each line the straight line through the places' times
// against those distances, whose slope k gives the Sun's distance
// r = P / (2 pi k) with a 95 % confidence interval; the r that exact
// timings at the same places give, the method's own bias; and the reports
// that lie far off their line.
#pragma once

#include "ClassRecord.h"

#include <string>
#include <vector>

namespace classroom {

// One report as the results show it.
struct ResultRow {
  std::string device;     // whose report: the teacher removes by it
  std::string name;
  int place = 0;
  Line line = Line::In;
  double epoch = 0;       // the class's, model days: places of different transits are apart
  PlaceRule places = kPlaceRule;  // how the class laid its places
  double time = 0;        // days on the class clock
  double distance = 0;    // d: across the line from the centre, astronomical units
  bool farOff = false;    // far off its line's fit, and left out of it
};

// A line with fewer places than this has no fit: two points always lie on
// a line, and say nothing of how well it was timed.
constexpr int kLeastPlacesForAFit = 3;

// The fit of one line's places: time = intercept + slope * distance.
struct LineFit {
  int used = 0;             // reports in the fit (of the places in it, not marked far off)
  int places = 0;           // observations in the fit: the reports of one place of one class are one
  bool fitted = false;      // kLeastPlacesForAFit places at different distances at least
  double slope = 0;         // days per astronomical unit
  double intercept = 0;     // days: the centre's moment
  double sunDistance = 0;   // r, astronomical units
  double uncertainty = 0;   // half the width of r's 95 % confidence interval (Student's t)
  double exactDistance = 0; // r0: what exact timings at the fit's places give
};

struct Results {
  std::vector<ResultRow> rows;
  LineFit lines[2];  // Line::In, Line::Out
};

// The results of the records of one class or of several (each with its own
// epoch and code): one row per report, by place and line.  A report that
// stands in two records (a class file and a page's downloaded file) is one
// row.
Results WorkOut(const std::vector<ClassRecord>& records);

}  // namespace classroom
