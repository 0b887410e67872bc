// The projector's words that are worked out rather than drawn: who has not
// reported yet, named as far as the line holds them.
#include "classroom/ClassModel.h"
#include "classroom/ProjectorPages.h"
#include "classroom/Results.h"
#include "kernel/KernGraf.h"
#include "simulation/Simulation.h"
#include "support/KernelOnCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using classroom::WaitingLine;

TEST(ProjectorPagesTest, TheStudentsWhoHaveNotReportedAreNamedAsFarAsTheLineHolds) {
  EXPECT_EQ(WaitingLine({}, 80), "") << "nobody waited for: no line";
  EXPECT_EQ(WaitingLine({"Ada", "Ben"}, 80), "not reported yet (2): Ada, Ben");
  EXPECT_EQ(WaitingLine({"Ayşe", "Дмитрий"}, 80), "not reported yet (2): Ayşe, Дмитрий") << "names as written";
  const std::vector<std::string> many(40, "Student");
  const std::string cut = WaitingLine(many, 60);
  EXPECT_TRUE(cut.starts_with("not reported yet (40): Student, Student")) << cut;
  EXPECT_TRUE(cut.ends_with(", ...")) << cut;
  EXPECT_LE(cut.size(), 60u) << cut;
}

// The results page read by a screen reader: the picture's description on
// the projector holds the words the page drew, the Sun's distance with its
// range and every student's row.
TEST(ProjectorPagesTest, TheResultsPageIsDescribedInTheWordsItDrew) {
  classroom::ClassRecord record;
  record.code = "2468";
  record.epoch = classroom::ClassEpoch(1);
  for (int p = 1; p <= 8; ++p) {
    const std::string device = "device" + std::to_string(p);
    record.Join(device, "Student " + std::to_string(p), 0);
    for (const classroom::Line line : {classroom::Line::In, classroom::Line::Out})
      record.AddReport(device, line, classroom::CrossingTime(p, line, record.epoch));
  }
  canvas::Canvas canvas(1280, 720);
  StartKernelOn(canvas);
  KernGraf::LoadStandardPalette();
  KernGraf::ClearScreen();
  classroom::DrawResultsPage(classroom::WorkOut({record}));
  const bool shownBefore = Simulation::State.ResultsShown;
  Simulation::State.ResultsShown = true;
  const std::string described = Simulation::DescribePicture();
  Simulation::State.ResultsShown = shownBefore;
  KernGraf::DrawCanvas = nullptr;
  EXPECT_EQ(described.rfind("Korbalind: the class's results.", 0), 0u) << described;
  // Exact reports give what exact timings at the class's places give
  // (0.9987 AU, the page says), without spread.
  EXPECT_NE(described.find("\nin: r = 0.999 ± 0.000 AU\n"), std::string::npos) << described;
  // Each row of the table a line: the name, then its place, its line, t
  // and d.
  for (int p = 1; p <= 7; ++p) {
    const std::size_t row = described.find("\nStudent " + std::to_string(p) + " ");
    ASSERT_NE(row, std::string::npos) << p << "\n" << described;
    const std::string line = described.substr(row + 1, described.find('\n', row + 1) - row - 1);
    EXPECT_NE(line.find(" " + std::to_string(p) + "  in "), std::string::npos) << line;
  }
}
