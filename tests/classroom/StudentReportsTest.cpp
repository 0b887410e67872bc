// A student's page's own contacts: pressing, pressing again, sending,
// answers, a lost network, a reload, and the file it downloads.
#include "classroom/ClassFile.h"
#include "classroom/ClassModel.h"
#include "classroom/Results.h"
#include "classroom/StudentReports.h"

#include <gtest/gtest.h>

using namespace classroom;

TEST(StudentReportsTest, AContactGoesOutOnceAndIsHeldWhenTheServerSaysSo) {
  StudentReports mine;
  EXPECT_FALSE(mine.NextToSend().has_value()) << "nothing timed, nothing sent";
  mine.Time(Line::In, 8.3);
  const auto sent = mine.NextToSend();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->line, Line::In);
  EXPECT_EQ(sent->time, 8.3);
  EXPECT_EQ(mine.Of(Line::In).delivery, Delivery::Sending);
  EXPECT_FALSE(mine.NextToSend().has_value()) << "one on its way is not sent twice";
  mine.Answer({{"", Line::In, 8.3}});
  EXPECT_EQ(mine.Of(Line::In).delivery, Delivery::Held);
  EXPECT_FALSE(mine.Of(Line::Out).timed);
}

TEST(StudentReportsTest, APressAgainWhileSendingReplacesAndGoesOutAfter) {
  StudentReports mine;
  mine.Time(Line::Out, 9.9);
  mine.NextToSend();
  mine.Time(Line::Out, 9.8);              // pressed again before the answer came
  mine.Answer({{"", Line::Out, 9.9}});    // the answer to the first
  EXPECT_EQ(mine.Of(Line::Out).delivery, Delivery::Unsent) << "the server does not hold 9.8 yet";
  const auto next = mine.NextToSend();
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->time, 9.8);
  mine.Answer({{"", Line::Out, 9.8}});
  EXPECT_EQ(mine.Of(Line::Out).delivery, Delivery::Held);
}

TEST(StudentReportsTest, ALostRequestGoesOutAgainARefusedOneDoesNot) {
  StudentReports mine;
  mine.Time(Line::In, 8.0);
  mine.Time(Line::Out, 9.0);
  mine.NextToSend();
  mine.NextToSend();
  mine.Lost(Line::In);
  mine.Refused(Line::Out, "time");
  EXPECT_EQ(mine.Of(Line::Out).delivery, Delivery::Refused);
  EXPECT_EQ(mine.Of(Line::Out).refusal, "time");
  const auto again = mine.NextToSend();
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->line, Line::In);
  EXPECT_FALSE(mine.NextToSend().has_value());
}

TEST(StudentReportsTest, AfterAReloadThePageLearnsItsContactsBack) {
  StudentReports reloaded;
  reloaded.Answer({{"", Line::In, 8.25}, {"", Line::Out, 9.5}});
  EXPECT_TRUE(reloaded.Of(Line::In).timed);
  EXPECT_EQ(reloaded.Of(Line::In).time, 8.25);
  EXPECT_EQ(reloaded.Of(Line::Out).delivery, Delivery::Held);
  EXPECT_FALSE(reloaded.NextToSend().has_value());
}

TEST(StudentReportsTest, TheDownloadedFileIsAClassFileThatCombines) {
  // The header as a page kept apart from the class knows it: no code.
  ClassRecord header;
  header.transit = 1;
  header.epoch = ClassEpoch(1);
  std::vector<ClassRecord> files;
  for (const int place : {3, 9, 17}) {
    StudentReports mine;
    mine.Time(Line::In, CrossingTime(place, Line::In, header.epoch));
    mine.Time(Line::Out, CrossingTime(place, Line::Out, header.epoch));
    const Student me{"device" + std::to_string(place), "Group " + std::to_string(place), place};
    ClassRecord read;
    ASSERT_EQ(ReadClassFile(mine.FileText(header, me), read).kind, FileReading::Read);
    EXPECT_EQ(read.StudentOf(me.device)->place, place);
    files.push_back(read);
  }
  const Results results = WorkOut(files);
  EXPECT_EQ(results.rows.size(), 6u);
  ASSERT_TRUE(results.lines[0].fitted);
  EXPECT_NEAR(results.lines[0].sunDistance, 1.0, 0.01);
}

// On a real transit a contact pressed as II and named III by "i": it goes
// out as III with II to withdraw (the first slot, however often renamed
// before it left), and an answer that still holds it as II does not put
// it back.
TEST(StudentReportsTest, AContactNamedAnotherGoesOutUnderItsNewNameAlone) {
  StudentReports mine(true);
  mine.Time(1, 2'456'084.4323);  // II
  const std::optional<Report> sent = mine.NextToSend();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->contact, 2);
  mine.Move(1, 2);  // III
  mine.Move(2, 3);  // IV, before III went out
  EXPECT_FALSE(mine.Of(1).timed);
  EXPECT_FALSE(mine.Of(2).timed);
  EXPECT_EQ(mine.Of(3).instead, 1) << "the server holds it as II";
  // The answer to the report sent as II arrives late.
  mine.Answer({{"", Line::In, 2'456'084.4323, 2}});
  EXPECT_FALSE(mine.Of(1).timed) << "withdrawn: not put back";
  const std::optional<Report> renamed = mine.NextToSend();
  ASSERT_TRUE(renamed.has_value());
  EXPECT_EQ(renamed->contact, 4);
  EXPECT_DOUBLE_EQ(renamed->time, 2'456'084.4323);
  EXPECT_FALSE(mine.NextToSend().has_value());
  // A new press of II is the student's again.
  mine.Time(1, 2'456'084.4330);
  mine.Answer({{"", Line::In, 2'456'084.4330, 2}});
  EXPECT_EQ(mine.Of(1).delivery, Delivery::Held);
}
