// The animation's texts in every language: the view-mode lines as wide as
// each other, the help lines broken only between their items, nothing cut or
// overlapping in the pictures at 1024 x 768 and 1920 x 1080, and the letters
// of the languages drawn by the fixed fonts.
#include "kernel/KernGraf.h"
#include "languages/Translation.h"
#include "languages/Utf8.h"
#include "simulation/Simulation.h"
#include "support/KernelFixture.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>

using KernGraf::TextLength;

namespace {

// Bold 12 points: the view-mode line's font.
int DrawnWidth(const std::string& text) {
  return KernGraf::DrawCanvas->textExtent(text).width;
}

// The items of the help lines as the lines hold them, each "\"key\": what".
std::vector<std::string> Items(const std::vector<std::string>& lines) {
  std::vector<std::string> items;
  for (const std::string& line : lines) {
    std::size_t start = 1;  // after the line's first blank
    while (start < line.size()) {
      std::size_t end = line.find(", \"", start);
      if (end == std::string::npos) end = line.size();
      std::string item = line.substr(start, end - start);
      if (item.ends_with(",")) item.pop_back();
      items.push_back(item);
      start = end + 2;
    }
  }
  return items;
}

}  // namespace

using LanguagesTest = CanvasTest<1024, 768>;

TEST_F(LanguagesTest, EitherViewModeLineCoversTheOtherWhole) {
  EXPECT_EQ(Simulation::ViewModeText(false), " sideric representation");
  EXPECT_EQ(Simulation::ViewModeText(true), " synodic representation");
  for (const std::string& language : languages::Languages()) {
    LanguageScope scope(language);
    KernGraf::SetFont("Courier", 12, 1);
    const std::string sidereal = Simulation::ViewModeText(false), synodic = Simulation::ViewModeText(true);
    EXPECT_NE(sidereal, synodic) << language;
    EXPECT_EQ(DrawnWidth(sidereal), DrawnWidth(synodic)) << language << ": \"" << sidereal << "\", \"" << synodic << "\"";
  }
}

// Two lines where they fit (English's at 1920 pixels), else a second pair
// broken in the same places in every language, else as many items a line as
// fit; an item is never cut.
TEST_F(LanguagesTest, TheHelpLinesBreakOnlyBetweenTheirItems) {
  const std::vector<std::string> english = Simulation::HelpLines(192);
  ASSERT_EQ(english.size(), 2u);
  EXPECT_EQ(english[0],
            " \"r\": sideric/synodic, \"z\": shadow on/off, \"->\": quicker, \"<-\": slower, \"e\": single step "
            "on/off, \"0\": t=0,");
  EXPECT_EQ(english[1],
            " \"-\": direction of time, \"g\": Earth large/small, \"s\": saving a picture, \"Strg-C\": program "
            "termination");
  for (const std::string& language : languages::Languages()) {
    LanguageScope scope(language);
    const std::vector<std::string> whole = Items(Simulation::HelpLines(1000));
    ASSERT_EQ(whole.size(), 10u) << language;
    KernGraf::SetFont("Courier", 12, 0);
    for (const int width : {1920, 1024, 800, 640, 480, 320}) {
      SCOPED_TRACE(language + " at " + std::to_string(width));
      const std::size_t columns = static_cast<std::size_t>((width - 1) / KernGraf::CharWidth);
      const std::vector<std::string> lines = Simulation::HelpLines(columns);
      if (width >= 1024) {
        EXPECT_LE(lines.size(), 4u) << "at most a second pair";
      }
      if (lines.size() == 4) {
        // Broken in the middle of each line: the same places in every language.
        EXPECT_TRUE(lines[0].find("\"r\"") != std::string::npos && lines[1].find("\"<-\"") == 1);
        EXPECT_TRUE(lines[2].find("\"-\"") == 1 && lines[3].find("\"s\"") == 1);
      }
      EXPECT_EQ(Items(lines), whole) << "every item whole, in its order";
      for (const std::string& line : lines) {
        // A line holding one item alone may be wider only than a tiny screen.
        if (Items({line}).size() > 1 || width >= 1024) {
          EXPECT_LE(TextLength(line), columns) << line;
        }
      }
    }
  }
}

// The first pictures and the one at the first transit, with the longest
// status line and the options file's line, in every language on screens
// from 640 wide, upright ones too: no text reaches the edge of the screen,
// and the view-mode line and the hint beside it keep apart.
TEST(LanguagePicturesTest, NoTextIsCutOrOverlaps) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{640, 480}, Size{768, 1024}, Size{800, 600}, Size{1024, 768}, Size{1920, 1080}}) {
    for (const std::string& language : languages::Languages()) {
      SCOPED_TRACE(language + " at " + std::to_string(size.width));
      LanguageScope scope(language);
      canvas::Canvas canvas(size.width, size.height);
      StartKernelOn(canvas);
      KernGraf::LoadStandardPalette();
      auto& s = Simulation::State;
      s.SetupDone = true;
      s.TimeDirection = -1;
      s.ShadowOn = false;  // its lines alone run to the screen's edges
      s.LargeEarth = true;
      s.Synodic = true;
      s.Paused = true;
      s.SingleStep = true;
      s.TimeStep = 0.0125;
      s.StartMessage = languages::Fill(languages::Tr("options from %1$s: %2$s"),
                                       {"/home/teacher/lessons/venus.txt",
                                        std::string(languages::Tr("synodic view")) + ", " + languages::Tr("large Earth") +
                                            ", " + languages::Tr("shadow off") + ", " + languages::Tr("time backwards")});
      s.StartMessageUntil = std::numeric_limits<long long>::max();
      KernGraf::ClearScreen();
      Simulation::InitModel();
      Simulation::StepClockBy(Simulation::NextTransitStart(s.ModelTime, 1) - s.ModelTime + 0.05);
      ASSERT_TRUE(Simulation::CentreInShadow(s.ModelTime)) << "the picture of the transit";

      KernGraf::SetFont("Courier", 12, 0);
      const int charHeight = KernGraf::CharHeight;
      const std::size_t columns = static_cast<std::size_t>(KernGraf::MaxX() / KernGraf::CharWidth);
      // The texts' colours, and the rows of the heading and the lines under it.
      const canvas::DeviceColor text[] = {KernGraf::ColorTable[KernGraf::ColorBlack],
                                            KernGraf::ColorTable[KernGraf::ColorBlue],
                                            KernGraf::ColorTable[Simulation::HelpLineColour()]};
      const auto isText = [&](int x, int y) { return std::count(std::begin(text), std::end(text), canvas.pixel(x, y)) > 0; };
      for (int y = 0; y < 13 * charHeight; ++y) {
        for (int x : {0, 1, KernGraf::MaxX() - 1, KernGraf::MaxX()}) {
          if (x <= 1 && y >= 6 * charHeight) continue;  // the left-aligned lines start at the edge
          ASSERT_FALSE(isText(x, y)) << "text at the edge, " << x << "," << y;
        }
      }
      for (int y = KernGraf::MaxY() - 5 * charHeight; y <= KernGraf::MaxY(); ++y) {
        ASSERT_FALSE(isText(KernGraf::MaxX(), y)) << "a help line at the edge, row " << y;
      }
      // The status lines, broken where they must, and the short hint beside
      // the view-mode line fit in the width.
      for (const std::string& line : s.StatusOnScreen) EXPECT_LE(TextLength(line), columns) << line;
      EXPECT_GE(s.StatusOnScreen.size(), 2u) << "the status and the options file's line";
      EXPECT_LE(TextLength(Simulation::ViewModeText(true)) + 1 + TextLength(languages::Tr("\"h\": all keys ")), columns);
    }
  }
}

// The letters of German, French and Spanish each have a glyph of their own
// in the fixed fonts, not a question mark nor their plain letter.
TEST_F(LanguagesTest, TheLettersOfTheLanguagesAreDrawn) {
  struct Letter {
    const char* utf8;
    char plain;
  };
  const Letter letters[] = {{"ä", 'a'}, {"ö", 'o'}, {"ü", 'u'}, {"Ä", 'A'}, {"Ö", 'O'}, {"Ü", 'U'}, {"ß", 's'},
                            {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"à", 'a'}, {"ç", 'c'}, {"ô", 'o'}, {"É", 'E'},
                            {"ñ", 'n'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"¿", '?'}, {"¡", '!'}, {"·", '.'}};
  // The ink of one character drawn alone, as a picture of its own.
  const auto glyph = [this](const std::string& character) {
    KernGraf::SetFill(255, KernGraf::ColorWhite, KernGraf::ColorWhite);
    KernGraf::FillBar(0, 0, 64, 64);
    KernGraf::DrawText(8, 40, character, KernGraf::ColorBlack);
    std::vector<bool> ink;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ink.push_back(At(x, y) == canvas::kBlack);
    return ink;
  };
  LoadPalette();
  for (const int bold : {0, 1}) {
    KernGraf::SetFont("Courier", 12, bold);
    const std::vector<bool> unknown = glyph("?");
    for (const Letter& letter : letters) {
      SCOPED_TRACE(std::string(letter.utf8) + (bold != 0 ? " bold" : ""));
      const std::vector<bool> drawn = glyph(letter.utf8);
      EXPECT_GT(std::count(drawn.begin(), drawn.end(), true), 0);
      EXPECT_NE(drawn, unknown);
      EXPECT_NE(drawn, glyph(std::string(1, letter.plain)));
    }
  }
}
