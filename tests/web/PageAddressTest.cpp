// The page's address as the program's command line: the options file's four
// settings, the scale and the language, and what cannot be read.
#include "platform/web/PageAddress.h"

#include "languages/Translation.h"

#include <gtest/gtest.h>

using platform::ReadPageAddress;

namespace {

using Lines = std::vector<std::string>;

}  // namespace

TEST(PageAddressTest, SettingsBecomeTheOptionsFilesLines) {
  const struct {
    const char* query;
    const char* file;  // "" when no options file is given
    Lines options;
  } cases[] = {
      {"", "", {}},
      {"?", "", {}},
      {"?scale=2", "", {"--scale", "2"}},
      {"?lang=de", "", {"--lang", "de"}},
      {"?lang=de_AT&scale=4", "", {"--lang", "de_AT", "--scale", "4"}},
      // Unnamed settings take the defaults: sidereal, small, shadow on, forwards.
      {"?view=synodic", "j\nn\nj\n+\n", {}},
      {"?shadow=off", "n\nn\nn\n+\n", {}},
      {"?time=backwards&earth=large", "n\nj\nj\n-\n", {}},
      {"view=synodic&earth=large&shadow=on&time=forwards", "j\nj\nj\n+\n", {}},
      {"?view=sidereal&earth=small&shadow=off&time=backwards&scale=3", "n\nn\nn\n-\n", {"--scale", "3"}},
      // The last of a setting named twice counts; empty parts are nothing.
      {"?view=synodic&&view=sidereal&", "n\nn\nj\n+\n", {}},
      // Escaped as a browser may write them.
      {"?%76iew=synodic", "j\nn\nj\n+\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const platform::PageAddress address = ReadPageAddress(c.query);
    EXPECT_EQ(address.optionsFile, c.file);
    EXPECT_EQ(address.options, c.options);
    EXPECT_TRUE(address.unread.empty());
  }
}

TEST(PageAddressTest, WhatCannotBeReadKeepsTheDefaultsAndIsNamed) {
  const struct {
    const char* query;
    Lines unread;
    Lines options;  // still taken: they are read on their own
  } cases[] = {
      {"?shadow=maybe", {"shadow=maybe"}, {}},
      {"?view=synodic&shadow=maybe", {"shadow=maybe"}, {}},  // the good one is not taken either
      {"?view=Synodic", {"view=Synodic"}, {}},
      {"?view", {"view"}, {}},
      {"?shadw=off", {"shadw=off"}, {}},
      {"?scale=5&view=synodic", {"scale=5"}, {}},
      {"?scale=0", {"scale=0"}, {}},
      {"?scale=2x&lang=fr", {"scale=2x"}, {"--lang", "fr"}},
      {"?lang=pt&scale=2", {"lang=pt"}, {"--scale", "2"}},
      {"?time=back+wards", {"time=back wards"}, {}},
      {"?earth=%ZZ", {"earth=%ZZ"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const platform::PageAddress address = ReadPageAddress(c.query);
    EXPECT_EQ(address.unread, c.unread);
    EXPECT_EQ(address.optionsFile, "");
    EXPECT_EQ(address.options, c.options);
  }
  EXPECT_EQ(platform::UnreadLine({}), "");
  const std::string line = platform::UnreadLine({"shadow=maybe", "scale=9"});
  EXPECT_NE(line.find("\"shadow=maybe\", \"scale=9\""), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
}

TEST(PageAddressTest, ReadingTheLanguageLeavesTheLanguageChosen) {
  ASSERT_TRUE(languages::ChooseLanguage("fr"));
  ReadPageAddress("?lang=de");
  ReadPageAddress("?lang=pt");
  EXPECT_EQ(languages::Language(), "fr");
  languages::ChooseLanguage("en");
}
