// A class's record and its file: who may join and where, what a report
// replaces, and a file that survives the program's end.
#include "classroom/ClassFile.h"
#include "classroom/ClassModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

using namespace classroom;

TEST(ClassRecordTest, NamesAreTextOfAFewCharacters) {
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {
      {"Ada", "Ada"},
      {"  Jürgen Łódź ", "Jürgen Łódź"},
      {"Tom & Ann", "Tom & Ann"},
      {"<script>alert(1)</script>", ""},
      {"<b>", ""},
      {"line\nbreak", ""},
      {"tab\there", ""},
      {"\xc2\x85", ""},     // a C1 control
      {"\xff\xfe", ""},     // no UTF-8
      {"", ""},
      {"   ", ""},
      {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
      {"abcdefghijklmnopqrstuvwxy", ""},  // 25 characters
      // Any script, as written.
      {"Łukasz", "Łukasz"},
      {"Ayşe", "Ayşe"},
      {"Ελένη", "Ελένη"},
      {"Дмитрий", "Дмитрий"},
      {"محمد", "محمد"},
      // Nothing to be seen, or the writing direction turned.
      {"\u200b\u200b", ""},           // zero-width spaces
      {"\u3000\u00a0 \ufeff", ""},    // blanks of other widths
      {"Eve\u202e", ""},               // right-to-left override
      {"\u2066Ada\u2069", ""},         // an isolate
      {"Ada\u200f", ""},               // a right-to-left mark
      // Nothing seen, by Unicode's properties: Braille's blank, the Hangul
      // filler, variation selectors, tag characters, marks on their own.
      {"\u2800\u2800", ""},
      {"\u3164", ""},
      {"\ufe0f\ufe0e", ""},
      {"\U000E0041\U000E0042", ""},
      {"\u0301\u0308", ""},
      {"\u034f\u17b4", ""},
      // ... and names that are seen, a mark on a letter among them.
      {"Zoe\u0308", "Zoe\u0308"},
      {"李娜", "李娜"},
      {"ليلى", "ليلى"},
      {"Ali علي", "Ali علي"},
      {"\u2603", "\u2603"},  // a snowman, a symbol
  };
  for (const auto& c : cases) EXPECT_EQ(CleanName(c.given), c.kept) << c.given;
}

TEST(ClassRecordTest, PlacesSpreadRoundTheEarthAsStudentsJoin) {
  ClassRecord record;
  for (int i = 0; i < 8; ++i) ASSERT_EQ(record.Join("d" + std::to_string(i), "S", 0), Outcome::Done);
  std::set<int> places;
  for (const Student& s : record.students) places.insert(s.place);
  EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // The marks' azimuths round the Earth, in order, with the first again at
  // the end.
  const auto sorted = [](int joined, double epoch, PlaceRule rule) {
    std::vector<double> angles;
    for (int p = 1; p <= joined; ++p)
      angles.push_back(std::fmod(PlaceAngle(p, epoch, rule) - PlaceAngle(1, epoch, rule) + 8 * std::numbers::pi, 2 * std::numbers::pi));
    std::sort(angles.begin(), angles.end());
    angles.push_back(angles.front() + 2 * std::numbers::pi);
    return angles;
  };
  // The first files' rule: however many joined, no two marks are closer
  // than a turn divided by twice their number.
  for (const int joined : {2, 3, 4, 5, 8, 13, 64}) {
    const std::vector<double> angles = sorted(joined, 0, PlaceRule::Spread);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
      EXPECT_GE(angles[i + 1] - angles[i], std::numbers::pi / joined - 1e-12) << joined << " joined";
  }
  EXPECT_DOUBLE_EQ(PlaceAngle(1, 0, PlaceRule::Spread), Simulation::ObserverPhase) << "the first place is a lone run's mark";
  // Today's, in three transits: every mark crosses both lines at least
  // half as fast as the lines sweep over the centre, and the marks still
  // stand all round the Earth, no gap wider than a third of a turn from eight
  // on.
  for (const int transit : {1, 2, 5}) {
    const double epoch = ClassEpoch(transit);
    for (int p = 1; p <= kMaxPlace; ++p) {
      const Simulation::ObserverModel observer = ClassObserver(p, epoch);
      for (const Line line : {Line::In, Line::Out}) {
        const double t = CrossingTime(observer, line, epoch);
        ASSERT_GT(t, 0) << p;
        const int index = LineIndex(line, epoch);
        const auto at = [&](double dt) { return Simulation::ContactGeometryOf(observer, epoch + t + dt); };
        const double mark = at(0.01).distance[Simulation::kObserver][index] - at(-0.01).distance[Simulation::kObserver][index];
        const double centre = at(0.01).distance[Simulation::kCentre][index] - at(-0.01).distance[Simulation::kCentre][index];
        EXPECT_GE(std::abs(mark), 0.5 * std::abs(centre)) << "place " << p << " of transit " << transit;
      }
    }
    for (const int joined : {8, 13, 30, 64}) {
      const std::vector<double> angles = sorted(joined, epoch, kPlaceRule);
      for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        EXPECT_LE(angles[i + 1] - angles[i], 2 * std::numbers::pi / 3) << joined << " joined in transit " << transit;
        EXPECT_GT(angles[i + 1] - angles[i], 0) << "two on one place";
      }
    }
  }
}

// At every place of the first transits the mark crosses the line in
// before the line out, and both within the times a report may have; the
// next transit's are outside them.
TEST(ClassRecordTest, EveryPlaceCrossesInBeforeOutWithinItsTransit) {
  for (const int transit : {1, 2, 5}) {
    const double epoch = ClassEpoch(transit);
    const TimeWindow in = ReportWindow(Line::In, epoch), out = ReportWindow(Line::Out, epoch);
    EXPECT_GT(in.first, 0) << "no line is touched at the class clock's 0";
    double first = 1e9, last = -1e9;
    for (int p = 1; p <= kMaxPlace; ++p) {
      const double entering = CrossingTime(p, Line::In, epoch), leaving = CrossingTime(p, Line::Out, epoch);
      EXPECT_LT(entering, leaving) << "place " << p << " of transit " << transit;
      EXPECT_TRUE(in.Holds(entering) && out.Holds(leaving)) << "place " << p << " of transit " << transit;
      first = std::min(first, entering), last = std::max(last, entering);
    }
    // The window reaches a slip's two days past the crossings, and no
    // further: a report from a day earlier still or later is refused.
    EXPECT_GT(in.first, first - 3.5) << transit;
    EXPECT_LT(in.last, last + 3.5) << transit;
    EXPECT_LT(in.first, first - 2) << transit;
    EXPECT_GT(in.last, last + 2) << transit;
  }
}

TEST(ClassRecordTest, ADeviceJoiningAgainKeepsItsPlaceAndReports) {
  ClassRecord record;
  record.Join("a", "Ada", 0);
  record.Join("b", "Ben", 0);
  ASSERT_EQ(record.AddReport("b", Line::In, 7.5), Outcome::Done);
  EXPECT_EQ(record.Join("b", "Benny", 0), Outcome::Done);
  ASSERT_EQ(record.students.size(), 2u);
  EXPECT_EQ(record.StudentOf("b")->place, 2);
  EXPECT_EQ(record.StudentOf("b")->name, "Ben") << "the first name stays";
  EXPECT_EQ(record.ReportsOf("b").size(), 1u);
  // A place handed out on paper is taken as given, by a group too.
  EXPECT_EQ(record.Join("c", "Group 7", 7), Outcome::Done);
  EXPECT_EQ(record.Join("d", "Group 7 too", 7), Outcome::Done);
  EXPECT_EQ(record.StudentOf("d")->place, 7);
  EXPECT_EQ(record.Join("e", "Eve", 65), Outcome::BadPlace);
  EXPECT_EQ(record.Join("e", "Eve", -1), Outcome::BadPlace);
  EXPECT_EQ(record.Join("e", "<i>Eve</i>", 0), Outcome::BadName);
  EXPECT_EQ(record.Join("", "Eve", 0), Outcome::BadName);
  EXPECT_EQ(record.students.size(), 4u) << "nothing refused was stored";
}

TEST(ClassRecordTest, AClassHoldsSixtyFourAndNoMore) {
  ClassRecord record;
  for (std::size_t i = 0; i < kMaxStudents; ++i) ASSERT_EQ(record.Join("d" + std::to_string(i), "S", 0), Outcome::Done);
  EXPECT_EQ(record.Join("one more", "S", 0), Outcome::ClassFull);
  // The device has to be looked up before the class size is checked, otherwise a full class would
  // shut out its own students.
  EXPECT_EQ(record.Join("d5", "S again", 0), Outcome::Done) << "a student of the class rejoins";
  EXPECT_EQ(record.students.size(), kMaxStudents);
  EXPECT_EQ(record.students.back().place, 64);
}

// A report is identified by device and line together. The replacement keeps the old position, so
// the "in" time stays at index 0 although it was sent last.
TEST(ClassRecordTest, ASecondReportForALineReplacesTheFirst) {
  ClassRecord record;
  record.Join("a", "Ada", 0);
  record.AddReport("a", Line::In, 7.1);
  record.AddReport("a", Line::Out, 9.9);
  record.AddReport("a", Line::In, 7.3);
  ASSERT_EQ(record.reports.size(), 2u);
  EXPECT_EQ(record.reports[0].time, 7.3);
  EXPECT_EQ(record.AddReport("stranger", Line::In, 7), Outcome::UnknownDevice);
  // NaN needs its own case because every ordered comparison with it is false, so a test for "too
  // small or too large" alone would let it through.
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e9, -1001.0})
    EXPECT_EQ(record.AddReport("a", Line::Out, bad), Outcome::BadTime) << bad;
  EXPECT_EQ(record.reports.size(), 2u);
  // A refused time must leave the earlier report for that line as it was.
  EXPECT_EQ(record.reports[1].time, 9.9);
}

TEST(ClassFileTest, AFileWrittenLineByLineGivesTheClassBack) {
  ClassRecord record;
  record.transit = 1;
  record.code = "4821";
  record.epoch = ClassEpoch(1);
  std::string file = FileHeader(record);
  const auto join = [&](const std::string& device, const std::string& name, int place) {
    record.Join(device, name, place);
    file += JoinLine(*record.StudentOf(device));
  };
  const auto report = [&](const std::string& device, Line line, double time) {
    record.AddReport(device, line, time);
    file += ReportLine({device, line, time});
  };
  join("a1", "Jürgen Łódź", 0);
  join("b2", "Tom & Ann", 0);
  join("c3", "Group 7", 7);
  report("a1", Line::In, 8.275812345678901);
  report("b2", Line::Out, 12.25);
  report("a1", Line::In, 8.3);  // replaces
  join("b2", "Ben", 0);         // joins again: the first name stays
  ClassRecord back;
  ASSERT_EQ(ReadClassFile(file, back).kind, FileReading::Read);
  EXPECT_EQ(back.code, "4821");
  EXPECT_EQ(back.transit, 1);
  EXPECT_EQ(back.epoch, record.epoch) << "the epoch to the last bit";
  EXPECT_EQ(FileText(back), FileText(record));
  ASSERT_EQ(back.reports.size(), 2u);
  EXPECT_EQ(back.reports[0].time, 8.3);
  EXPECT_EQ(back.StudentOf("b2")->name, "Tom & Ann");
  EXPECT_EQ(back.StudentOf("c3")->place, 7);
  // The same file as an editor saves it, with a byte-order mark and CRLF;
  // a power cut inside its last line leaves that line out.
  std::string saved = "\xEF\xBB\xBF";
  for (std::size_t at = 0, end; (end = file.find('\n', at)) != std::string::npos; at = end + 1)
    saved += file.substr(at, end - at) + "\r\n";
  ClassRecord marked;
  const FileReading reading = ReadClassFile(saved + "report\tc3\tin\t9.", marked);
  ASSERT_EQ(reading.kind, FileReading::Read);
  EXPECT_EQ(reading.wholeBytes, saved.size());
  EXPECT_EQ(FileText(marked), FileText(record));
}

TEST(ClassFileTest, ALineCutOffOrBrokenIsPassedOver) {
  ClassRecord record;
  record.code = "1111";
  record.Join("a", "Ada", 0);
  record.AddReport("a", Line::In, 7.5);
  const std::string whole = FileText(record);
  const struct {
    const char* name;
    std::string text;
    std::size_t reports;
  } cases[] = {
      {"cut in the last report", whole + "report\ta\tout\t9.7", 1},  // no end of line: the write was cut
      {"windows line ends", "korbalind-class\t1\r\ncode\t1111\r\nepoch\t0\r\njoin\ta\t1\tAda\r\nreport\ta\tout\t9.5\r\n", 1},
      {"a report of a stranger", whole + "report\tz\tout\t9.7\n", 1},
      {"a line of no kind", whole + "hello\tworld\n", 1},
      {"a bad line name", whole + "report\ta\tsideways\t9.7\n", 1},
      {"a bad number", whole + "report\ta\tout\t9.7x\n", 1},
      {"a bad place", whole + "join\tq\tseven\tQ\n", 1},
  };
  for (const auto& c : cases) {
    ClassRecord back;
    ASSERT_EQ(ReadClassFile(c.text, back).kind, FileReading::Read) << c.name;
    EXPECT_EQ(back.reports.size(), c.reports) << c.name;
    EXPECT_EQ(back.students.size(), 1u) << c.name;
  }
  ClassRecord other;
  EXPECT_EQ(ReadClassFile("code\t1111\n", other).kind, FileReading::NoClassFile);
  EXPECT_EQ(ReadClassFile("", other).kind, FileReading::Empty);
}

// A file written again as the class stands keeps what a removal took, so
// that the removal can still be undone.
TEST(ClassFileTest, AFileWrittenAgainKeepsARemovedStudentForTheUndoing) {
  ClassRecord record;
  record.transit = 1;
  record.code = "482193";
  record.key = "00112233445566778899aabbccddeeff";
  record.epoch = ClassEpoch(1);
  record.Join("a1", "Ada", 0);
  record.Join("b2", "Ben", 0);
  record.AddReport("b2", Line::In, 8.3);
  record.AddReport("b2", Line::Out, 12.25);
  ASSERT_TRUE(record.RemoveStudent("b2"));
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(FileText(record), read).kind, FileReading::Read);
  EXPECT_EQ(read.key, record.key);
  EXPECT_EQ(read.StudentOf("b2"), nullptr);
  EXPECT_TRUE(read.reports.empty());
  EXPECT_EQ(read.Join("b2", "Ben", 0), Outcome::Removed);
  ASSERT_TRUE(read.RestoreStudent("b2"));
  ASSERT_NE(read.StudentOf("b2"), nullptr);
  EXPECT_EQ(read.StudentOf("b2")->place, 2);
  ASSERT_EQ(read.ReportsOf("b2").size(), 2u);
  EXPECT_EQ(read.ReportsOf("b2")[1].time, 12.25);
  EXPECT_EQ(read.Join("b2", "Ben", 0), Outcome::Done);
}

// A full class that removed a student, with a report the teacher had
// removed before: written again, it reads back whole, the removal can be
// undone, and the report removed before stays out when sent again.
TEST(ClassFileTest, AFullClassWrittenAgainKeepsItsRemovedStudentAndTheirRemovedReport) {
  ClassRecord record;
  record.transit = 1;
  record.code = "482193";
  record.epoch = ClassEpoch(1);
  record.Join("gone", "Gone", 0);
  record.AddReport("gone", Line::In, 8.3);
  ASSERT_TRUE(record.RemoveReport("gone", Line::In));
  record.AddReport("gone", Line::In, 8.4);  // timed again
  ASSERT_TRUE(record.RemoveStudent("gone"));
  for (std::size_t s = 0; s < kMaxStudents; ++s) record.Join("d" + std::to_string(s), "S" + std::to_string(s), 0);
  ASSERT_EQ(record.students.size(), kMaxStudents);
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(FileText(record), read).kind, FileReading::Read);
  EXPECT_EQ(FileText(read), FileText(record));
  ASSERT_EQ(read.students.size(), kMaxStudents);
  ASSERT_EQ(read.removedStudents.size(), 1u) << "the full class did not crowd the removed student out";
  EXPECT_TRUE(read.Removed({"gone", Line::In, 8.3})) << "the report removed before stays out";
  ASSERT_TRUE(read.RemoveStudent("d0"));
  ASSERT_TRUE(read.RestoreStudent("gone"));
  ASSERT_EQ(read.ReportsOf("gone").size(), 1u);
  EXPECT_EQ(read.ReportsOf("gone")[0].time, 8.4);
}
