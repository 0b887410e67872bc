// A class file's lines appended one by one, each on the disk before the
// next: the file holds them all in order; a file that cannot be written
// says so, and a full disk leaves no half of a line.
#include "platform/FileAccess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

std::string Contents(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

TEST(AppendDurablyTest, LinesStandInOrderAndAFolderIsRefused) {
  TempDir dir;
  const std::string name = dir.path("korbalind-class.tsv");
  platform::AppendDurably(name, "korbalind-class\t1\n");
  platform::AppendDurably(name, "join\tabc\t1\tJürgen\n");
  platform::AppendDurably(name, "");
  EXPECT_EQ(Contents(name), "korbalind-class\t1\njoin\tabc\t1\tJürgen\n");
  EXPECT_THROW(platform::AppendDurably(dir.path(), "x\n"), std::runtime_error) << "a folder is no file";
  EXPECT_THROW(platform::AppendDurably(dir.path("missing/folder.tsv"), "x\n"), std::runtime_error);
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// The disk full after a few bytes of a line: the limit on a file's size
// lets the write through up to it and refuses the rest, as a full disk
// does.
TEST(AppendDurablyTest, AFullDiskLeavesNoHalfOfALine) {
  TempDir dir;
  const std::string name = dir.path("korbalind-class.tsv");
  const std::string header = "korbalind-class\t1\n";
  platform::AppendDurably(name, header);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit full = before;
  full.rlim_cur = header.size() + 10;
  const auto signal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  bool refused = false;
  try {
    platform::AppendDurably(name, "join\t0123456789abcdef0123456789abcdef\t1\tJürgen\n");
  } catch (const std::runtime_error&) {
    refused = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, signal);
  EXPECT_TRUE(refused) << "the full disk is said";
  EXPECT_EQ(Contents(name), header) << "nothing half-written";
}
#endif
