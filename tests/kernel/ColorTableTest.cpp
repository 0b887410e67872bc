// The colour table after each of its two loads, and SetRGBColor's read-back.
#include "support/KernelFixture.h"
#include "window/FensterGraf.h"

using namespace KernGraf;
using canvas::MakeDeviceColor;

using ColorTableTest = KernelTest;

// Checks how colour numbers turn into device colours, and that the table and the colour variables
// depend on each other. LoadNamedColors stores through the variables, so its result depends on
// whether LoadPalette has numbered them 0 to 15 beforehand. Before that they all hold 0, and the
// sixteen colours overwrite one another in entry 0. SetRGBColor passes through pixel (0, 0) of the
// canvas, so loading colours also marks the picture.
TEST_F(ColorTableTest, NamedColorsInColourModeAllLandOnEntryZero) {
  FensterGraf::LoadNamedColors();
  EXPECT_EQ(ColorTable[0], MakeDeviceColor(0, 128, 128)) << "teal, the last of the sixteen";
  for (int i = -1; i <= 255; ++i) {
    if (i != 0) {
      EXPECT_EQ(ColorTable[i], canvas::kBlack) << i;
    }
  }
}

TEST_F(ColorTableTest, NamedColorsInMonochromeMode) {
  ColorMode = false;
  FensterGraf::LoadNamedColors();
  for (int i = 0; i <= 14; ++i) EXPECT_EQ(ColorTable[i], canvas::kBlack) << i;
  EXPECT_EQ(ColorTable[15], canvas::kWhite);
}

TEST_F(ColorTableTest, NamedColorsFollowTheVariables) {
  // LoadPalette must come first here: it gives the variables distinct numbers, and the named
  // colours then replace the palette's values in those entries.
  LoadPalette();
  FensterGraf::LoadNamedColors();
  EXPECT_EQ(ColorTable[ColorCyan], MakeDeviceColor(0, 0, 128)) << "navy";
  EXPECT_EQ(ColorTable[ColorLightCyan], MakeDeviceColor(128, 128, 0)) << "olive";
  EXPECT_EQ(ColorTable[ColorLightRed], MakeDeviceColor(0, 128, 128)) << "teal";
  EXPECT_EQ(ColorTable[ColorLightBlue], MakeDeviceColor(0, 255, 255)) << "aqua";
}

// The expected entries sample both ends of the table and the places where a pattern breaks. Entry
// 22 repeats entry 6, but entry 31 is 252 grey while entry 15 is full 255 white.
TEST_F(ColorTableTest, StandardPalette) {
  LoadPalette();
  struct Expected {
    int index;
    canvas::DeviceColor color;
  };
  const Expected cases[] = {
      {0, MakeDeviceColor(0, 0, 0)},         {1, MakeDeviceColor(0, 0, 160)},
      {4, MakeDeviceColor(160, 28, 28)},     {6, MakeDeviceColor(160, 120, 0)},
      {7, MakeDeviceColor(196, 196, 196)},   {8, MakeDeviceColor(104, 104, 104)},
      {10, MakeDeviceColor(36, 252, 36)},    {12, MakeDeviceColor(252, 40, 40)},
      {13, MakeDeviceColor(176, 0, 252)},    {14, MakeDeviceColor(252, 252, 72)},
      {15, MakeDeviceColor(255, 255, 255)},  {22, MakeDeviceColor(160, 120, 0)},
      {31, MakeDeviceColor(252, 252, 252)},  {255, MakeDeviceColor(252, 252, 252)},
      {-1, MakeDeviceColor(0, 0, 0)},
  };
  for (const Expected& e : cases) EXPECT_EQ(ColorTable[e.index], e.color) << "entry " << e.index;
  const int variables[] = {ColorBlack,     ColorBlue,       ColorGreen,     ColorCyan,
                           ColorRed,       ColorMagenta,    ColorBrown,     ColorLightGray,
                           ColorDarkGray,  ColorLightBlue,  ColorLightGreen, ColorLightCyan,
                           ColorLightRed,  ColorLightMagenta, ColorYellow,  ColorWhite};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(variables[i], i);
  EXPECT_EQ(TextBackground, 15);
  EXPECT_EQ(At(0, 0), canvas::kWhite) << "pixel (0, 0) keeps the last colour written";
}

TEST_F(ColorTableTest, SetRGBColorStoresWhatThePixelShows) {
  // The second argument multiplies the components: 4 times (40, 30, 0) gives (160, 120, 0).
  SetRGBColor(3, 4, 40, 30, 0);
  EXPECT_EQ(At(0, 0), MakeDeviceColor(160, 120, 0));
  EXPECT_EQ(ColorTable[3], MakeDeviceColor(160, 120, 0));
}

TEST_F(ColorTableTest, IndexesOutsideTheTableAreIgnoredAndReadBlack) {
  // White is written on purpose: had either call stored it, the reads below would not give black.
  SetRGBColor(300, 1, 255, 255, 255);
  SetRGBColor(-2, 1, 255, 255, 255);
  EXPECT_EQ(ColorTable[300], canvas::kBlack);
  EXPECT_EQ(ColorTable[-2], canvas::kBlack);
  DrawLine(0, 5, 10, 5, 1000);  // an unknown colour draws black
  EXPECT_EQ(At(3, 5), canvas::kBlack);
}
