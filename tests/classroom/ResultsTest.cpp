// The class's results: exact reports give the model's distance to the Sun,
// timing errors a range that holds it, and slipped reports are marked.
#include "classroom/ClassModel.h"
#include "classroom/Results.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace classroom;

namespace {

// A class of `students` reporting both contacts: the model's moment plus
// the error `error(place, line)`.
ClassRecord ClassOf(int students, double (*error)(int, Line)) {
  ClassRecord record;
  record.code = "2468";
  record.epoch = ClassEpoch(1);
  for (int p = 1; p <= students; ++p) {
    const std::string device = "device" + std::to_string(p);
    record.Join(device, "Student " + std::to_string(p), 0);
    for (const Line line : {Line::In, Line::Out})
      record.AddReport(device, line, CrossingTime(p, line, record.epoch) + error(p, line));
  }
  return record;
}

double None(int, Line) { return 0; }

// The errors of a class: most read the step before or after, one in ten
// slips a line and reports its other contact's moment, some are exact.
double Slip(int place, Line line) {
  if (place % 10 == 3) return 0;  // a slip: see below
  switch (place % 3) {
    case 0: return 0.1;
    case 1: return -0.1;
    default: return 0;
  }
  (void)line;
}

}  // namespace

TEST(ResultsTest, ExactReportsGiveTheModelsDistance) {
  const Results results = WorkOut({ClassOf(30, None)});
  ASSERT_EQ(results.rows.size(), 60u);
  for (const Line line : {Line::In, Line::Out}) {
    const LineFit& fit = results.lines[static_cast<int>(line)];
    ASSERT_TRUE(fit.fitted);
    EXPECT_EQ(fit.used, 30);
    EXPECT_NEAR(fit.sunDistance, Simulation::EarthOrbitRadius, 0.01);
    EXPECT_LT(fit.uncertainty, 0.01);
  }
  for (const ResultRow& row : results.rows) EXPECT_FALSE(row.farOff) << row.name;
  // The distances span the Earth: the places lie all round it.
  double least = 1, most = -1;
  for (const ResultRow& row : results.rows) least = std::min(least, row.distance), most = std::max(most, row.distance);
  const double earth = ClassObserver(1).earthRadius;
  EXPECT_LT(least, -0.8 * earth);
  EXPECT_GT(most, 0.8 * earth);
}

TEST(ResultsTest, TimingErrorsGiveARangeThatHoldsTheModelsDistanceAndSlipsAreMarked) {
  ClassRecord record = ClassOf(30, Slip);
  // Places 3, 13 and 23 slip a line: each reports for "in" the moment of
  // its other contact.
  for (const int place : {3, 13, 23}) {
    const std::string device = "device" + std::to_string(place);
    record.AddReport(device, Line::In, CrossingTime(place, Line::Out, record.epoch));
  }
  const Results results = WorkOut({record});
  for (const Line line : {Line::In, Line::Out}) {
    const LineFit& fit = results.lines[static_cast<int>(line)];
    SCOPED_TRACE(line == Line::In ? "in" : "out");
    ASSERT_TRUE(fit.fitted);
    EXPECT_GT(fit.uncertainty, 0);
    EXPECT_LE(std::abs(fit.sunDistance - Simulation::EarthOrbitRadius), fit.uncertainty)
        << "r = " << fit.sunDistance << " +- " << fit.uncertainty;
  }
  for (const ResultRow& row : results.rows) {
    const bool slipped = row.place % 10 == 3 && row.line == Line::In;
    EXPECT_EQ(row.farOff, slipped) << row.name << (row.line == Line::In ? " in" : " out");
  }
  EXPECT_EQ(results.lines[0].used, 27);
}

TEST(ResultsTest, ClassesOfDifferentTransitsAndFilesCombine) {
  ClassRecord first = ClassOf(12, None);
  ClassRecord second;
  second.code = "1357";
  second.epoch = ClassEpoch(2);
  for (int p = 1; p <= 12; ++p) {
    const std::string device = "other" + std::to_string(p);
    second.Join(device, "Other " + std::to_string(p), 0);
    second.AddReport(device, Line::Out, CrossingTime(p, Line::Out, second.epoch));
  }
  ASSERT_GT(second.epoch - first.epoch, 500);
  const Results results = WorkOut({first, second});
  EXPECT_EQ(results.rows.size(), 36u);
  EXPECT_EQ(results.lines[1].used, 24);
  EXPECT_NEAR(results.lines[1].sunDistance, 1.0, 0.01);
  EXPECT_FALSE(WorkOut({}).lines[0].fitted);
  // One report is no line.
  ClassRecord lone;
  lone.epoch = ClassEpoch(1);
  lone.Join("x", "Lone", 0);
  lone.AddReport("x", Line::In, CrossingTime(1, Line::In, lone.epoch));
  EXPECT_FALSE(WorkOut({lone}).lines[0].fitted);
}
