// A class taken up from its file, as --class does in a folder that holds
// one: after a power cut at any byte of the header or of the last line the
// class comes back with every whole line, or the file is refused and kept;
// the transit is the file's, and another one is refused.
#include "program/ClassLesson.h"

#ifdef KORBALIND_CLASS_SERVER

#include "classroom/ClassFile.h"
#include "classroom/ClassModel.h"
#include "classroom/StudentReports.h"
#include "simulation/Simulation.h"
#include "simulation/TimingsOnPage.h"
#include "sky/Places.h"
#include "platform/FileAccess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace classroom;

namespace {

const std::string kAyse = "0123456789abcdef0123456789abcdef";
const std::string kDmitri = "fedcba9876543210fedcba9876543210";

// Each test in a folder of its own, where the class file stands.
class ClassFileTakenUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  static void Write(const std::string& text) {
    std::ofstream file(kClassFileName, std::ios::binary | std::ios::trunc);
    file << text;
  }
  static std::string Contents() {
    std::ifstream file(kClassFileName, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Takes the class up as --class with `transit` does; `said` is what went
  // to standard error.
  static bool Open(int transit, ClassRecord& record, std::string& why, std::string& said) {
    testing::internal::CaptureStderr();
    const bool opened = program::OpenClassFile({transit, {}, {}, {}}, record, why, "korbalind");
    said = testing::internal::GetCapturedStderr();
    return opened;
  }

  TempDir dir_;
  std::filesystem::path previous_;
};

// The header of a class of `transit` with the code 4821 and a key.
ClassRecord Begun(int transit) {
  ClassRecord record;
  record.transit = transit;
  record.code = "4821";
  record.key = "00112233445566778899aabbccddeeff";
  record.epoch = ClassEpoch(transit);
  return record;
}

}  // namespace

// A class begun before classes had a key gets one, on a line of its own
// after a torn last line is cut off.
TEST_F(ClassFileTakenUpTest, AClassWithoutAKeyGetsOneOnALineOfItsOwn) {
  ClassRecord old = Begun(2);
  old.key.clear();
  const std::string text = FileHeader(old) + JoinLine({kAyse, "Ayşe", 1}) + "report\t" + kAyse + "\tin\t4.";
  Write(text);
  ClassRecord record;
  std::string why, said;
  ASSERT_TRUE(Open(0, record, why, said)) << why;
  ASSERT_EQ(record.key.size(), 32u);
  EXPECT_EQ(record.code, "4821") << "the code the class was given stays";
  ClassRecord back;
  ASSERT_EQ(ReadClassFile(Contents(), back).kind, FileReading::Read);
  EXPECT_EQ(back.key, record.key);
  EXPECT_EQ(Contents(), FileHeader(old) + JoinLine({kAyse, "Ayşe", 1}) + KeyLine(record.key));
}

TEST_F(ClassFileTakenUpTest, APowerCutAtAnyByteOfTheHeaderOrTheLastLineIsPutRightOrRefused) {
  const std::string header = FileHeader(Begun(2));
  const std::string lines = JoinLine({kAyse, "Ayşe", 1}) + JoinLine({kDmitri, "Дмитрий", 2}) +
                            ReportLine({kAyse, Line::In, 4.25});
  const Report lastReport{kDmitri, Line::Out, 6.5};
  const std::string last = ReportLine(lastReport);
  const std::string whole = header + lines + last;
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    if (cut > header.size() && cut < header.size() + lines.size()) continue;  // whole lines between: as below
    SCOPED_TRACE("the file cut after " + std::to_string(cut) + " bytes");
    const std::string text = whole.substr(0, cut);
    Write(text);
    ClassRecord record;
    std::string why, said;
    const bool opened = Open(0, record, why, said);
    if (cut == 0) {
      ASSERT_TRUE(opened) << "an empty file begins a new class: " << why;
      EXPECT_EQ(record.transit, 1);
      EXPECT_EQ(record.code.size(), 6u);
      EXPECT_EQ(record.key.size(), 32u);
      EXPECT_EQ(Contents(), FileHeader(record));
      EXPECT_EQ(said, "");
      continue;
    }
    if (cut < header.size()) {
      EXPECT_FALSE(opened) << "a header cut off is no class";
      EXPECT_NE(why.find("cut off"), std::string::npos) << why;
      EXPECT_EQ(Contents(), text) << "the file is kept as it is";
      continue;
    }
    ASSERT_TRUE(opened) << why;
    EXPECT_EQ(record.code, "4821") << "never a class without its code";
    EXPECT_EQ(record.transit, 2);
    const bool tornLast = cut > header.size() + lines.size() && cut < whole.size();
    if (!tornLast) {
      EXPECT_EQ(said, "");
      EXPECT_EQ(Contents(), text);
      continue;
    }
    EXPECT_EQ(record.students.size(), 2u);
    EXPECT_EQ(record.reports.size(), 1u);
    EXPECT_EQ(Contents(), header + lines) << "the torn line is cut off";
    EXPECT_EQ(said, "korbalind: the last line of korbalind-class.tsv was cut off, as by a power cut; its " +
                        std::to_string(cut - header.size() - lines.size()) + " bytes are left out\n");
    // The next line stands on a line of its own.
    platform::AppendDurably(kClassFileName, last);
    ClassRecord back;
    ASSERT_EQ(ReadClassFile(Contents(), back).kind, FileReading::Read);
    ASSERT_EQ(back.reports.size(), 2u);
    EXPECT_EQ(back.reports[1].time, lastReport.time);
  }
}

TEST_F(ClassFileTakenUpTest, AClassKeepsItsTransitAndRefusesAnother) {
  const std::string text = FileHeader(Begun(2)) + JoinLine({kAyse, "Ayşe", 1});
  Write(text);
  ClassRecord record;
  std::string why, said;
  ASSERT_TRUE(Open(0, record, why, said)) << why;
  EXPECT_EQ(record.transit, 2) << "without --transit, the file's";
  record = {};
  ASSERT_TRUE(Open(2, record, why, said)) << why;
  record = {};
  EXPECT_FALSE(Open(3, record, why, said));
  EXPECT_NE(why.find("transit 2, not 3"), std::string::npos) << why;
  EXPECT_EQ(Contents(), text);

  // A file of the first Korbalind, before the transit had a line of its
  // own and the places their rule: read with the transit its epoch tells
  // and the plain spread of places, as --class-results reads it, but not
  // served to today's pages.
  const std::string header = FileHeader(Begun(3));
  const std::string older = "korbalind-class\t1\n" + header.substr(header.find("code\t"));
  Write(older);
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(older, read).kind, FileReading::Read);
  EXPECT_EQ(read.transit, 3);
  EXPECT_EQ(read.places, PlaceRule::Spread);
  record = {};
  EXPECT_FALSE(Open(0, record, why, said));
  EXPECT_NE(why.find("earlier Korbalind"), std::string::npos) << why;
  EXPECT_EQ(Contents(), older);

  // A student's own file holds no class code: no class to serve.
  ClassRecord apart = Begun(1);
  apart.code.clear();
  const std::string own = FileHeader(apart) + JoinLine({kAyse, "Ayşe", 7});
  Write(own);
  record = {};
  EXPECT_FALSE(Open(0, record, why, said));
  EXPECT_EQ(Contents(), own);
}

// A class on a real transit begun with --class --date and --place: its file
// holds the date and the places asked; taken up with the same date (or
// another date of the same transit) it comes back, with another transit's
// date, other places, --transit or none at all it is refused and kept.
TEST_F(ClassFileTakenUpTest, AClassOnARealTransitIsTakenUpOnlyAsItWasBegun) {
  const std::vector<Sky::Place> places = {*Sky::PlaceFromText("Vardø"), *Sky::PlaceFromText("Point Venus")};
  const double june3rd1769 = 2'367'327.5;  // by hand: 1769 June 3, 0h UT
  const auto open = [](const program::ClassAsked& asked, ClassRecord& record, std::string& why) {
    testing::internal::CaptureStderr();
    const bool opened = program::OpenClassFile(asked, record, why, "korbalind");
    testing::internal::GetCapturedStderr();
    return opened;
  };
  ClassRecord record;
  std::string why;
  ASSERT_TRUE(open({0, june3rd1769, places, 12.0}, record, why)) << why;
  EXPECT_TRUE(record.ObservesTheSky());
  EXPECT_EQ(record.dropSeconds, 12);
  ASSERT_EQ(record.skyPlaces.size(), 2u);
  EXPECT_EQ(record.skyPlaces[1].name, "Point Venus");
  const std::string begun = Contents();
  EXPECT_NE(begun.find("\nplace\t2\t-17.4953\t-149.495\tPoint Venus\n"), std::string::npos) << begun;

  record = {};
  EXPECT_TRUE(open({0, june3rd1769 + 0.4, {}, {}}, record, why)) << why;
  EXPECT_EQ(record.skyPlaces.size(), 2u) << "without --place: the file's";
  for (const program::ClassAsked& other :
       {program::ClassAsked{0, june3rd1769 - 8 * 365.25, {}, {}}, program::ClassAsked{0, june3rd1769, {places[1]}, {}},
        program::ClassAsked{2, {}, {}, {}}, program::ClassAsked{0, {}, {}, {}}}) {
    record = {};
    EXPECT_FALSE(open(other, record, why));
    EXPECT_FALSE(why.empty());
  }
  EXPECT_EQ(Contents(), begun);
  // Nor is a lesson's class file taken up as a real transit's.
  Write(FileHeader(Begun(1)));
  record = {};
  EXPECT_FALSE(open({0, june3rd1769, {}, {}}, record, why));
  EXPECT_NE(why.find("not one on a real transit"), std::string::npos) << why;
}

// --class-results of a class on a real transit: its file and a student's
// own (downloaded where the network kept the device apart) are one class,
// a contact in both one row; a lesson's file among them is refused.
TEST_F(ClassFileTakenUpTest, TheResultsOfARealTransitCombineItsFileAndAStudentsOwn) {
  ClassRecord record;
  record.code = "4821";
  record.skyDate = 2'456'083.5;
  record.AddPlace(*Sky::PlaceFromText("Sydney"));
  record.AddPlace(*Sky::PlaceFromText("Vardø"));
  ASSERT_EQ(record.Join(kAyse, "Ayşe", 0), Outcome::Done);
  ASSERT_EQ(record.Join(kDmitri, "Dmitri", 0), Outcome::Done);
  ASSERT_EQ(record.AddContact(kAyse, 2, 2'456'084.44031), Outcome::Done);    // Sydney's II, 22:34:03
  ASSERT_EQ(record.AddContact(kDmitri, 2, 2'456'084.43225), Outcome::Done);  // Vardø's II, 22:22:26
  Write(FileText(record));
  // Dmitri's own file: his place as its first, II as the class has it and
  // III, which never reached the teacher's program.
  ClassRecord header;
  header.skyDate = record.skyDate;
  header.skyPlaces = {record.skyPlaces[1]};
  StudentReports own(true);
  own.Time(1, 2'456'084.43225);
  own.Time(2, 2'456'084.69159);
  std::ofstream("dmitri.tsv") << own.FileText(header, {kDmitri, "Dmitri", 1});
  ASSERT_TRUE(program::ShowCollectedResults({kClassFileName, "dmitri.tsv"}, "korbalind"));
  ASSERT_NE(Simulation::Class.resultsCsv, nullptr);
  const std::string csv = Simulation::Class.resultsCsv();
  program::EndClass();
  Simulation::TimingsShown = {};
  Simulation::RealSkyAsked = {};
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << "a header, three contacts and the fit: " << csv;
  EXPECT_TRUE(csv.ends_with("\nfit,,,,all,,,,,too few,,,,,\n")) << "three timings tell no distance: " << csv;
  // One table: every row as many columns as the heading (no name here
  // holds a comma).
  std::istringstream rows(csv);
  std::string heading;
  std::getline(rows, heading);
  for (std::string row; std::getline(rows, row);)
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), std::count(heading.begin(), heading.end(), ',')) << row;
  // Dmitri's III under the class's number of his place.
  EXPECT_NE(csv.find("\"Dmitri\",\"2 Vardø\",70.3705,31.1107,III,2012-06-06T04:35:53Z"), std::string::npos) << csv;

  std::ofstream("lesson.tsv") << FileHeader(Begun(1));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(program::ShowCollectedResults({kClassFileName, "lesson.tsv"}, "korbalind"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("each kind apart"), std::string::npos);
  program::EndClass();
  Simulation::TimingsShown = {};
  Simulation::RealSkyAsked = {};
}

#endif
