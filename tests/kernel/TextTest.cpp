// Text output: formatting reals, alignment around the anchor, background,
// fonts and the text cursor.
#include "support/KernelFixture.h"

using namespace KernGraf;

struct FormatCase {
  double value;
  double format;
  const char* expected;
};

class FormatRealCase : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatRealCase, PacksWidthAndDecimals) {
  EXPECT_EQ(FormatReal(GetParam().value, GetParam().format), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatRealCase,
    ::testing::Values(FormatCase{9.87, 4.1, "    9.9"}, FormatCase{0.1, 4.1, "    0.1"},
                      FormatCase{-2.5, 4.1, "   -2.5"}, FormatCase{-0.1, 4.1, "   -0.1"},
                      FormatCase{99999.9, 4.1, "99999.9"}, FormatCase{-10000.0, 4.1, "-10000.0"},
                      FormatCase{2.5, 3.0, "  2"}, FormatCase{3.5, 3.0, "  4"}, FormatCase{-1.25, 2.0, "-1"},
                      FormatCase{7.0, 6.0, "     7"}, FormatCase{1.0 / 3.0, 8.25, "        0.33"},
                      FormatCase{1.5, 3.96, "   1.5000000000"}, FormatCase{12345.0, 2.0, "12345"},
                      FormatCase{5.0, -4.1, "5"}));

class TextTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    LoadPalette();
    SetFont("Courier", 12, 0);
  }
};

TEST_F(TextTest, AlignmentPlacesTheCellAroundTheAnchor) {
  const canvas::TextSize size = canvas().textExtent("Sun");
  struct Case {
    std::uint8_t h, v;
    int left, top;
  };
  const Case cases[] = {
      {0, 0, 100, 50 - size.height},
      {1, 0, 100 - size.width / 2, 50 - size.height},
      {1, 1, 100 - size.width / 2, 50 - size.height / 2},
      {2, 2, 100 - size.width, 50},
  };
  for (const Case& c : cases) {
    ClearScreen();
    SetTextAlign(c.h, c.v);
    SetTextBackground(ColorYellow);
    DrawText(100, 50, "Sun", ColorBlue);
    EXPECT_EQ(ChangedArea(canvas(), canvas::kWhite), (canvas::Rect{c.left, c.top, size.width, size.height}))
        << "alignment " << int(c.h) << "," << int(c.v);
  }
  EXPECT_EQ(canvas().fontColor, ColorTable[ColorBlue]) << "font colour stays set";
}

TEST_F(TextTest, OpaqueBackgroundReplacesWhatStoodUnderTheText) {
  SetFill(255, ColorRed, ColorRed);
  FillBar(0, 0, kWidth, kHeight);
  SetTextBackground(ColorWhite);
  DrawText(10, 40, "t =    0.1 d", ColorBlue);
  const canvas::TextSize size = canvas().textExtent("t =    0.1 d");
  for (int y = 40 - size.height; y < 40; ++y)
    for (int x = 10; x < 10 + size.width; ++x)
      EXPECT_NE(At(x, y), ColorTable[ColorRed]) << x << "," << y;
}

TEST_F(TextTest, TransparentBackgroundKeepsThePixelsAndTheBrushStyle) {
  SetFill(255, ColorRed, ColorRed);
  FillBar(0, 0, kWidth, kHeight);
  SetTextBackground(-1);
  canvas().brushStyle = canvas::BrushStyle::Solid;
  DrawText(10, 40, "Venus", ColorBlue);
  EXPECT_EQ(CountColor(canvas(), ColorTable[ColorRed]) + CountColor(canvas(), ColorTable[ColorBlue]),
            kWidth * kHeight);
  EXPECT_GT(CountColor(canvas(), ColorTable[ColorBlue]), 10);
  EXPECT_EQ(canvas().brushStyle, canvas::BrushStyle::Solid);
  EXPECT_EQ(canvas().brushColor, ColorTable[ColorRed]);
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
  DrawText(10, 40, "", ColorBlue);
  EXPECT_TRUE(ChangedArea(canvas(), canvas::kWhite).isEmpty());
}

TEST_F(TextTest, SetFontIsBoldOnlyForOne) {
  SetFont("Courier", 12, 2);
  EXPECT_FALSE(canvas().font.bold);
  SetFont("Courier", 12, 1);
  EXPECT_TRUE(canvas().font.bold);
  EXPECT_EQ(canvas().font.pixelHeight, 16) << "12 points on a 96-dpi screen";
  const int small = CharHeight;
  SetFont("Courier", 16, 1);
  EXPECT_GT(CharHeight, small) << "CharHeight follows the font";
  EXPECT_EQ(CharWidth, canvas().textExtent("T").width);
}

TEST_F(TextTest, WriteTextLineMovesTheCursorDownUntilTheScreenEnds) {
  MoveTextCursor(200, 30);
  WriteTextLine("abc");
  EXPECT_EQ(TextCursorX, CharWidth);
  EXPECT_EQ(TextCursorY, 30 + CharHeight);
  MoveTextCursor(5, ScreenHeight - 1);
  WriteTextLine("one");
  EXPECT_EQ(TextCursorY, ScreenHeight - 1 + CharHeight) << "advances once more";
  WriteTextLine("two");
  EXPECT_EQ(TextCursorY, ScreenHeight - 1 + CharHeight) << "then stays on that row";
}

namespace {

// The pixels a text paints in the font colour, drawn alone at the top left.
std::vector<bool> Painted(canvas::Canvas& canvas, const std::string& text) {
  ClearScreen();
  SetTextAlign(0, 2);
  DrawText(0, 0, text, ColorBlack);
  const canvas::TextSize size = canvas.textExtent(text);
  std::vector<bool> painted;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) painted.push_back(canvas.pixel(x, y) == ColorTable[ColorBlack]);
  return painted;
}

}  // namespace

// A student's name in any script the fonts cover stands as written: each
// letter its own glyph, not a "?", not the box of a glyph the font lacks,
// one fixed-pitch cell a letter as the table's columns need.
TEST_F(TextTest, ANameInAnyScriptIsDrawnAsWritten) {
#ifndef __EMSCRIPTEN__  // the page's fonts are cut down to Latin-1: a student's page draws no names
  const std::vector<bool> question = Painted(canvas(), "?");
  const std::vector<bool> missing = Painted(canvas(), "\uE000");  // a code point no font draws
  for (const char* letter : {"Ł", "ş", "λ", "έ", "Д", "й", "ü"}) {
    SCOPED_TRACE(letter);
    const std::vector<bool> drawn = Painted(canvas(), letter);
    EXPECT_NE(drawn, question);
    EXPECT_NE(drawn, missing);
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), true), 3);
  }
  for (const char* name : {"Łukasz", "Ayşe", "Ελένη", "Дмитрий"}) {
    EXPECT_EQ(canvas().textExtent(name).width, static_cast<int>(TextLength(name)) * CharWidth) << name;
  }
#endif
  // Bytes that are no UTF-8, a Latin-1 file name, are drawn as Latin-1.
  EXPECT_EQ(Painted(canvas(), "caf\xE9"), Painted(canvas(), "café"));
}
