// A class taken up from its file, as --class does in a folder that holds
// one: after a power cut at any byte of the header or of the last line the
// class comes back with every whole line, or the file is refused and kept;
// the transit is the file's, and another one is refused.
#include "program/ClassLesson.h"

#ifdef KORBALIND_CLASS_SERVER

#include "classroom/ClassFile.h"
#include "classroom/ClassModel.h"
#include "platform/FileAccess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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

// The header of a class of `transit` with the code 4821.
ClassRecord Begun(int transit) {
  ClassRecord record;
  record.transit = transit;
  record.code = "4821";
  record.epoch = ClassEpoch(transit);
  return record;
}

}  // namespace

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
      EXPECT_EQ(record.code.size(), 4u);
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

#endif
