// The class's results: exact reports give the model's distance to the Sun,
// timing errors a range that holds it, and slipped reports are marked.
#include "classroom/ClassModel.h"
#include "classroom/Results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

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
    // The method's own bias, which exact timings' range still holds.
    EXPECT_NEAR(fit.exactDistance, 0.9988, 0.0005);
    EXPECT_LE(std::abs(fit.sunDistance - fit.exactDistance), fit.uncertainty);
  }
  for (const ResultRow& row : results.rows) EXPECT_FALSE(row.farOff) << row.name;
  // The distances span the Earth: the places lie all round it.
  double least = 1, most = -1;
  for (const ResultRow& row : results.rows) least = std::min(least, row.distance), most = std::max(most, row.distance);
  const double earth = ClassSizes().earthRadius;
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
  // The same file read twice counts each report once.
  EXPECT_EQ(WorkOut({first, first}).rows.size(), 24u);
  EXPECT_EQ(WorkOut({first, first}).lines[0].used, 12);
  // One report is no line.
  ClassRecord lone;
  lone.epoch = ClassEpoch(1);
  lone.Join("x", "Lone", 0);
  lone.AddReport("x", Line::In, CrossingTime(1, Line::In, lone.epoch));
  EXPECT_FALSE(WorkOut({lone}).lines[0].fitted);
}

TEST(ResultsTest, AGroupAtOnePlaceIsOneObservationAndTwoPlacesAreNoLine) {
  // Groups of three share a place, each student with their own error.
  const auto group = [](int places) {
    ClassRecord record;
    record.epoch = ClassEpoch(1);
    for (int p = 1; p <= places; ++p)
      for (int s = 0; s < 3; ++s) {
        const std::string device = "d" + std::to_string(p) + "-" + std::to_string(s);
        record.Join(device, device, p);
        record.AddReport(device, Line::In, CrossingTime(p, Line::In, record.epoch) + 0.1 * (s - 1));
      }
    return WorkOut({record});
  };
  const Results two = group(2);
  EXPECT_EQ(two.rows.size(), 6u);
  EXPECT_FALSE(two.lines[0].fitted);
  EXPECT_EQ(two.lines[0].places, 2);
  const Results three = group(3);
  ASSERT_TRUE(three.lines[0].fitted);
  EXPECT_EQ(three.lines[0].places, 3);
  EXPECT_EQ(three.lines[0].used, 9);
  // The group's median is its place's crossing: the line is the exact one.
  EXPECT_NEAR(three.lines[0].sunDistance, three.lines[0].exactDistance, 1e-3);
  // One student of a group slips by a day and a half: that report is
  // marked, the group's place stays with its two good ones.
  ClassRecord slipped;
  slipped.epoch = ClassEpoch(1);
  for (int p = 1; p <= 5; ++p)
    for (int s = 0; s < 3; ++s) {
      const std::string device = "d" + std::to_string(p) + "-" + std::to_string(s);
      slipped.Join(device, device, p);
      slipped.AddReport(device, Line::In, CrossingTime(p, Line::In, slipped.epoch) + (p == 2 && s == 0 ? 1.5 : 0.05 * (s - 1)));
    }
  const Results one = WorkOut({slipped});
  for (const ResultRow& row : one.rows) EXPECT_EQ(row.farOff, row.name == "d2-0") << row.name;
  EXPECT_EQ(one.lines[0].places, 5);
  EXPECT_EQ(one.lines[0].used, 14);
}

namespace {

// What the results made of a seeded table of simulated classes: each
// student times both contacts off by up to `step` either way, and one
// report of each class slips by `slip` days (none when 0).
struct Table {
  int classes = 0, slipsFound = 0, goodLost = 0, fits = 0, covered = 0;
};

Table SimulatedClasses(std::initializer_list<int> sizes, int each, double step, double slip) {
  const double epoch = ClassEpoch(1);
  static double exact[kMaxPlace + 1][2];
  if (exact[1][0] == 0)
    for (int p = 1; p <= kMaxPlace; ++p)
      for (const Line line : {Line::In, Line::Out}) exact[p][static_cast<int>(line)] = CrossingTime(p, line, epoch);
  // The generator's raw numbers, which the standard fixes, made into the
  // table's numbers here: the library's distributions differ between
  // standard libraries, and the page's build runs this table too.
  std::mt19937 random(20270102);
  const auto uniform = [&](double low, double high) { return low + (high - low) * (random() / 4294967296.0); };
  const auto oneOf = [&](int count) { return 1 + static_cast<int>(random() % static_cast<unsigned>(count)); };
  const auto coin = [&] { return (random() & 1) != 0; };
  Table table;
  for (const int students : sizes) {
    for (int n = 0; n < each; ++n, ++table.classes) {
      const int slipPlace = oneOf(students);
      const Line slipLine = coin() ? Line::In : Line::Out;
      const double slipBy = slip == 0 ? 0 : coin() ? slip : -slip;
      ClassRecord record;
      record.epoch = epoch;
      for (int p = 1; p <= students; ++p) {
        const std::string device = "device" + std::to_string(p);
        record.Join(device, "S" + std::to_string(p), 0);
        for (const Line line : {Line::In, Line::Out}) {
          const bool slipped = p == slipPlace && line == slipLine;
          record.AddReport(device, line, exact[p][static_cast<int>(line)] + uniform(-step, step) + (slipped ? slipBy : 0));
        }
      }
      const Results results = WorkOut({record});
      bool lost = false;
      for (const ResultRow& row : results.rows) {
        const bool slipped = slip != 0 && row.place == slipPlace && row.line == slipLine;
        if (slipped) table.slipsFound += row.farOff;
        else lost = lost || row.farOff;
      }
      table.goodLost += lost;
      for (const LineFit& fit : results.lines) {
        ++table.fits;
        table.covered += fit.fitted && std::abs(fit.sunDistance - fit.exactDistance) <= fit.uncertainty;
      }
    }
  }
  return table;
}

}  // namespace

// Classes of 5 to 30 that timed at the usual step, one report in each
// slipped by a day and a half: the slip is found, good reports are kept,
// and the range of r holds the value it claims 95 times in 100.
TEST(ResultsTest, ASeededTableOfClassesFindsTheSlipAndItsRangeHoldsWhatItClaims) {
  const Table table = SimulatedClasses({5, 8, 12, 30}, 100, Simulation::StartStep, 1.5);
  EXPECT_GE(table.slipsFound, table.classes * 95 / 100);
  EXPECT_LE(table.goodLost, table.classes * 2 / 100);
  EXPECT_GE(table.covered, table.fits * 93 / 100);
  EXPECT_LE(table.covered, table.fits * 97 / 100);
  // A class that timed in steps ten times finer, every report good: none
  // is lost, however closely the others lie on their line.
  const Table fine = SimulatedClasses({5, 12, 30}, 50, Simulation::StartStep / 10, 0);
  EXPECT_EQ(fine.goodLost, 0);
}

// The range of the smallest classes alone, where the degrees of freedom
// matter most: from Student's t with the places less the line's two
// unknowns it holds the value it claims 93 to 97 times in 100 (one degree
// more, and 4-student classes' range holds it 91 times in 100).
TEST(ResultsTest, TheRangeOfFourAndFiveStudentClassesHoldsWhatItClaims) {
  for (const int students : {4, 5}) {
    const Table table = SimulatedClasses({students}, 1000, Simulation::StartStep, 0);
    EXPECT_GE(table.covered, table.fits * 93 / 100) << students << " students: " << table.covered << " of " << table.fits;
    EXPECT_LE(table.covered, table.fits * 97 / 100) << students << " students: " << table.covered << " of " << table.fits;
  }
}

// The smallest classes alone, where a good place at the end of a short
// line is easiest lost to the others' wobble: 5 students, one slip each.
TEST(ResultsTest, AFiveStudentClassKeepsItsGoodReportsAndFindsItsSlip) {
  const Table table = SimulatedClasses({5}, 400, Simulation::StartStep, 1.5);
  EXPECT_LE(table.goodLost, table.classes * 2 / 100) << table.goodLost << " of " << table.classes;
  EXPECT_GE(table.slipsFound, table.classes * 95 / 100) << table.slipsFound << " of " << table.classes;
}

// A class that times coarsely, three steps either way: the limit for far
// off follows the reports' own scatter (the median's deviation in standard
// deviations of a normal distribution), so that its good reports stay and
// its slip is found.
TEST(ResultsTest, ACoarselyTimingClassKeepsItsGoodReportsAndFindsItsSlip) {
  const Table table = SimulatedClasses({30}, 400, 3 * Simulation::StartStep, 1.5);
  EXPECT_LE(table.goodLost, table.classes * 5 / 100) << table.goodLost << " of " << table.classes;
  EXPECT_GE(table.slipsFound, table.classes * 95 / 100) << table.slipsFound << " of " << table.classes;
}
