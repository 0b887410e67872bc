// The projector's words that are worked out rather than drawn: who has not
// reported yet, named as far as the line holds them.
#include "classroom/ProjectorPages.h"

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
