// Results - what the class's reports give: for each report the observer's
// distance across its line, worked out from the model at the reported
// moment; for each line the straight line through the reported times
// against those distances, whose slope k gives the Sun's distance
// r = P / (2 pi k); and the reports that lie far off it.
#pragma once

#include "ClassRecord.h"

#include <string>
#include <vector>

namespace classroom {

// One report as the results show it.
struct ResultRow {
  std::string name;
  int place = 0;
  Line line = Line::In;
  double time = 0;        // days on the class clock
  double distance = 0;    // d: across the line from the centre, astronomical units
  bool farOff = false;    // far off its line's fit, and left out of it
};

// The fit of one line's reports: time = intercept + slope * distance.
struct LineFit {
  int used = 0;             // reports in the fit
  bool fitted = false;      // two reports at different distances at least
  double slope = 0;         // days per astronomical unit
  double intercept = 0;     // days: the centre's moment
  double sunDistance = 0;   // r, astronomical units
  double uncertainty = 0;   // of r, about 95 % (twice the standard error); 0 with fewer than 3 reports
};

struct Results {
  std::vector<ResultRow> rows;
  LineFit lines[2];  // Line::In, Line::Out
};

// The results of the records of one class or of several (each with its own
// epoch and code): one row per report, by place and line.
Results WorkOut(const std::vector<ClassRecord>& records);

}  // namespace classroom
