// What the program tells about itself: the usage text and the page of keys.
#include "kernel/KernGraf.h"
#include "simulation/Simulation.h"
#include "support/KernelFixture.h"
#include "support/LanguageScope.h"
#include "window/FensterGraf.h"
#include "languages/Translation.h"
#include "languages/Utf8.h"

#include <algorithm>

#include <gtest/gtest.h>


TEST(UsageTextTest, NamesEveryOptionEveryKeyAndThePictures) {
  const std::string text = Simulation::UsageText("korbalind", "9.8");
  for (const char* expected :
       {"Usage: korbalind [--screen S] [--scale N] [--lang CODE] [--] [options-file]", "--lang CODE", "--list-screens", "--help", "--version", "--scale N", "9.8", "line 4",
        "\n  p ", "\n  n ", "\n  Esc ", "\n  F1, h ", "\n  Ctrl+C ", "\n  -> ", "\n  <- ", "korbalindNN.bmp",
        "korbalindNN.csv", "-screen 1", "--black-drop S", "\n  i ", "--class --date DATE"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  for (const std::string& line : Simulation::HelpPageLines()) {
    if (line.empty() || line.find("\"s\" saves") == 0 || line.find("  ") == 0 || line.find("Korbalind") == 0) continue;
    EXPECT_NE(text.find("  " + line + "\n"), std::string::npos) << "the page's key line \"" << line << "\" is in --help too";
  }
}

// The page of keys on screens from 640 x 480 up, and on what --scale leaves
// of small and large screens, in every language.
TEST(HelpPageTest, FitsTheScreenAtEverySize) {
  const canvas::Rect sizes[] = {{0, 0, 320, 240}, {0, 0, 480, 270}, {0, 0, 640, 360}, {0, 0, 640, 480}, {0, 0, 1024, 768},
                                   {0, 0, 1920, 1080}, {0, 0, 3840, 2160}};
  for (const std::string& language : languages::Languages()) {
    LanguageScope scope(language);
    int previousCharHeight = 0;
    for (const canvas::Rect& size : sizes) {
      SCOPED_TRACE(language + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
      canvas::Canvas canvas(size.width, size.height);
      StartKernelOn(canvas);
      KernGraf::LoadStandardPalette();
      Simulation::ShowHelpPage();
      EXPECT_TRUE(FensterGraf::TextPageShown);
      // Every line of the page shown (a small screen leaves the blank ones
      // out).
      const std::vector<std::string>& shown = Simulation::State.PageLinesShown;
      std::vector<std::string> wanted = Simulation::HelpPageLines();
      std::vector<std::string> written = shown;
      std::erase(wanted, std::string());
      std::erase(written, std::string());
      EXPECT_EQ(written, wanted);
      const std::size_t lines = shown.size();
      // Every line was written below the last, none piled up on the last row.
      EXPECT_EQ(KernGraf::TextCursorY, static_cast<int>(lines + 1) * KernGraf::CharHeight);
      EXPECT_LE(KernGraf::TextCursorY - KernGraf::CharHeight, KernGraf::MaxY());
      const canvas::Rect ink = ChangedArea(canvas, canvas::kWhite);
      EXPECT_FALSE(ink.isEmpty());
      EXPECT_LT(ink.right(), KernGraf::MaxX()) << "no line runs off the screen";
      EXPECT_GE(KernGraf::CharHeight, previousCharHeight) << "a larger screen gets no smaller text";
      previousCharHeight = KernGraf::CharHeight;
      KernGraf::DrawCanvas = nullptr;
    }
  }
}

namespace {

// Shows the page of keys in the language chosen at every width from 320
// pixels up to where the largest font fits across (at 1080 rows the page's
// height allows it), then at a sample up to 3840: no line reaches the last
// column, wherever a font size just fits.
void NoLineReachesTheEdgeAtAnyWidth() {
  constexpr int kHeight = 1080;
  canvas::Canvas canvas(3840, kHeight);
  StartKernelOn(canvas);
  KernGraf::LoadStandardPalette();
  std::size_t longest = 0;
  for (const std::string& line : Simulation::HelpPageLines()) longest = std::max(longest, KernGraf::TextLength(line));
  KernGraf::SetFont("Courier", 24, 0);  // the page's largest font
  ASSERT_LT(static_cast<int>(longest + 2) * KernGraf::CharWidth, 1400) << "past 1400 no width binds the font";
  for (int width = 320; width <= 3840; width += width < 1400 ? 1 : 37) {
    canvas.setClientSize(width, kHeight);
    Simulation::ShowHelpPage();
    // The last column and what lies beyond it in the image.
    for (int x = width - 1; x < std::min(width + 16, canvas.width()); ++x)
      for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(canvas.pixel(x, y), canvas::kWhite) << "width " << width << ": ink at " << x << "," << y;
  }
  KernGraf::DrawCanvas = nullptr;
}

}  // namespace

// The page of keys in every language at every width.
TEST(HelpPageTest, NoLineReachesTheEdgeAtAnyWidth) {
  for (const std::string& language : languages::Languages()) {
    LanguageScope scope(language);
    SCOPED_TRACE(language);
    NoLineReachesTheEdgeAtAnyWidth();
  }
}

// Every key's meaning starts in one column of the page of keys, in every
// language, however long the language names the key ("Arriba, Abajo").
TEST(HelpPageTest, EveryMeaningStartsInTheKeyColumn) {
  for (const std::string& language : languages::Languages()) {
    LanguageScope scope(language);
    const std::vector<std::string> lines = Simulation::HelpPageLines();
    for (const Simulation::KeyEntry& key : Simulation::KeyTable()) {
      if (key.name == nullptr || !Simulation::KeyInUse(key)) continue;
      const std::string meaning = languages::Tr(Simulation::MeaningOf(key));
      SCOPED_TRACE(language + ": " + meaning);
      const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.size() >= meaning.size() && l.compare(l.size() - meaning.size(), meaning.size(), meaning) == 0;
      });
      ASSERT_NE(line, lines.end());
      EXPECT_EQ(languages::CharacterCount(line->substr(0, line->size() - meaning.size())), 8u) << *line;
    }
  }
}
