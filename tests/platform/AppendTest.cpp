// A class file's lines appended one by one, each on the disk before the
// next: the file holds them all in order; a file that cannot be written
// says so.
#include "platform/FileAccess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

TEST(AppendDurablyTest, LinesStandInOrderAndAFolderIsRefused) {
  TempDir dir;
  const std::string name = dir.path("korbalind-class.tsv");
  platform::AppendDurably(name, "korbalind-class\t1\n");
  platform::AppendDurably(name, "join\tabc\t1\tJürgen\n");
  platform::AppendDurably(name, "");
  std::ifstream file(name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "korbalind-class\t1\njoin\tabc\t1\tJürgen\n");
  EXPECT_THROW(platform::AppendDurably(dir.path(), "x\n"), std::runtime_error) << "a folder is no file";
  EXPECT_THROW(platform::AppendDurably(dir.path("missing/folder.tsv"), "x\n"), std::runtime_error);
}
