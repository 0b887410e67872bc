// Shapes and fills in logical colours: the fill state, bars, polygons,
// ellipses, lines, clearing and the client size.
#include "kernel/ModulGraf.h"
#include "support/KernelFixture.h"

using namespace KernGraf;
using canvas::MakeDeviceColor;

// Draws shapes on the fixture's white canvas and checks both the pixels and the drawing state left
// behind. SetFill stores the scaled colour and the border choice, which the shape calls then use.
// They differ in what they restore: FillBar puts back the brush colour and pen style but leaves
// its outline colour in the pen, DrawEllipse puts the pen colour back, and DrawLine keeps its own.
// Since FillPolygon outlines with the current pen, earlier calls can change its look.
class ShapesTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    LoadPalette();
  }
};

// One intensity and the grey level it must give, with white as the base colour.
struct FillCase {
  int intensity;
  int expectedComponent;  // of a white table colour
};

// Builds on KernelTest directly, without the palette, because the test sets the one table entry it
// needs.
class SetFillIntensity : public KernelTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(SetFillIntensity, ScalesByOnePointFifteenRoundedHalfEven) {
  ColorTable.Set(5, canvas::kWhite);
  SetFill(GetParam().intensity, 5, 5);
  const int c = GetParam().expectedComponent;
  EXPECT_EQ(FillColorValue, MakeDeviceColor(c, c, c));
  EXPECT_EQ(canvas().brushColor, FillColorValue) << "the brush takes it at once";
}

// On white the result is the intensity times 1.15. The values from 10 to 210 all end in a half, so
// they tell rounding to even from rounding up: 10 gives 11.5 and so 12, but 30 gives 34.5 and so
// 34. The limit is crossed between 221, which gives 254.15, and 222, which would give 255.3.
INSTANTIATE_TEST_SUITE_P(Intensities, SetFillIntensity,
                         ::testing::Values(FillCase{0, 0}, FillCase{10, 12}, FillCase{30, 34}, FillCase{50, 58},
                                           FillCase{70, 80}, FillCase{110, 126}, FillCase{190, 218},
                                           FillCase{210, 242}, FillCase{221, 254}, FillCase{222, 255},
                                           FillCase{255, 255}));

TEST_F(ShapesTest, SetFillScalesEachComponentAndSetsTheBorder) {
  ColorTable.Set(20, MakeDeviceColor(252, 120, 0));
  SetFill(100, 20, 21);
  // The factor is 1.15 * 100 / 255, about 0.451: 252 becomes 113.6 and so 114, and 120 becomes
  // 54.1 and so 54.
  EXPECT_EQ(FillColorValue, MakeDeviceColor(114, 54, 0));
  EXPECT_EQ(FillBorderStyle, BorderStyle::Solid);
  EXPECT_EQ(BorderColor, 21);
  SetFill(255, 6, 6);
  // The factor itself stops at 1, not just the component: 160 stays 160 instead of growing to 184.
  EXPECT_EQ(FillColorValue, MakeDeviceColor(160, 120, 0));
  EXPECT_EQ(FillBorderStyle, BorderStyle::Clear) << "same logical colour: no outline";
}

TEST_F(ShapesTest, FillBarWithSolidBorderOutlinesOnePixelOutside) {
  SetFill(255, ColorYellow, ColorBlue);
  // A clear pen would hide the outline, so FillBar has to switch the style for its own drawing and
  // then restore it.
  canvas().penStyle = canvas::PenStyle::Clear;
  FillBar(10, 20, 5, 3);
  const auto yellow = ColorTable[ColorYellow], blue = ColorTable[ColorBlue];
  for (int y = 21; y <= 22; ++y)
    for (int x = 11; x <= 14; ++x) EXPECT_EQ(At(x, y), yellow) << x << "," << y;
  for (const auto& p : {std::pair{10, 20}, {15, 20}, {15, 23}, {10, 23}, {12, 20}, {15, 22}, {12, 23}, {10, 22}}) {
    EXPECT_EQ(At(p.first, p.second), blue) << p.first << "," << p.second;
  }
  // The fill alone would end at column 14 and row 22. The outline shares its left and top edges
  // and adds column 15 and row 23.
  EXPECT_EQ(ChangedArea(canvas(), canvas::kWhite), canvas::Rect::FromCorners(10, 20, 15, 23));
  EXPECT_EQ(canvas().penStyle, canvas::PenStyle::Clear) << "pen style put back";
  EXPECT_EQ(canvas().penColor, blue) << "the outline leaves its pen colour";
}

TEST_F(ShapesTest, FillBarWithoutBorderFillsOnly) {
  SetFill(255, ColorYellow, ColorYellow);
  // Set to a colour other than the fill, so that a brush left changed by FillBar would be noticed.
  canvas().brushColor = canvas::kBlack;
  FillBar(10, 20, 5, 3);
  EXPECT_EQ(ChangedArea(canvas(), canvas::kWhite), canvas::Rect::FromCorners(10, 20, 14, 22));
  EXPECT_EQ(canvas().brushColor, canvas::kBlack) << "brush colour put back";
}

TEST_F(ShapesTest, FillPolygonUsesTheFirstCountPointsAndTheCurrentPen) {
  const Point points[] = {{10, 10}, {60, 10}, {10, 60}, {200, 200}};
  // Its end point is left out, so just (0, 100) is painted, which is why the changed area below
  // reaches column 0 and row 100.
  DrawLine(0, 100, 1, 100, ColorRed);  // leaves the pen red
  SetFill(255, ColorYellow, ColorBlue);
  FillPolygon(3, points);
  EXPECT_EQ(ChangedArea(canvas(), canvas::kWhite), canvas::Rect::FromCorners(0, 10, 60, 100))
      << "the triangle and the one pixel of the line";
  EXPECT_EQ(At(10, 10), ColorTable[ColorRed]) << "outline in the pen colour, not BorderColor";
  EXPECT_EQ(At(20, 20), ColorTable[ColorYellow]);
  EXPECT_EQ(At(100, 100), canvas::kWhite) << "fourth point ignored";
}

TEST_F(ShapesTest, DrawEllipseBoxAndOutline) {
  SetFill(255, ColorYellow, ColorBlue);
  canvas().penColor = MakeDeviceColor(1, 2, 3);
  ModulGraf::DrawEllipse(100, 50, 10, 5);
  // The box runs from centre minus radius to centre plus radius minus 1: columns 90 to 109 and
  // rows 45 to 54.
  EXPECT_EQ(ChangedArea(canvas(), canvas::kWhite), canvas::Rect::FromCorners(90, 45, 109, 54));
  EXPECT_EQ(At(100, 45), ColorTable[ColorBlue]) << "outline in BorderColor";
  EXPECT_EQ(At(100, 50), ColorTable[ColorYellow]);
  EXPECT_EQ(canvas().penColor, MakeDeviceColor(1, 2, 3)) << "pen colour put back";
}

TEST_F(ShapesTest, DrawEllipseOutlineStaysFullStrengthWhenTheFillIsScaled) {
  SetFill(100, ColorWhite, ColorYellow);
  ModulGraf::DrawEllipse(50, 50, 10, 10);
  EXPECT_EQ(At(50, 40), ColorTable[ColorYellow]);
  // White at intensity 100 gives 100 * 1.15 = 115; the border colour does not pass through that
  // scaling.
  EXPECT_EQ(At(50, 50), MakeDeviceColor(115, 115, 115));
}

TEST_F(ShapesTest, DrawLineLeavesOutTheEndPointAndKeepsThePen) {
  DrawLine(5, 5, 15, 5, ColorRed);
  EXPECT_EQ(At(5, 5), ColorTable[ColorRed]);
  EXPECT_EQ(At(14, 5), ColorTable[ColorRed]);
  EXPECT_EQ(At(15, 5), canvas::kWhite);
  EXPECT_EQ(canvas().penColor, ColorTable[ColorRed]);
}

TEST_F(ShapesTest, ClearScreenWhitensTheScreenAreaAndEmptiesStatusText) {
  // Blackens the whole canvas first, so that a pixel missed by ClearScreen would lower the count
  // of white ones.
  SetFill(255, ColorBlack, ColorBlack);
  FillBar(0, 0, kWidth, kHeight);
  StatusText = "x";
  ClearScreen();
  EXPECT_EQ(CountColor(canvas(), canvas::kWhite), kWidth * kHeight);
  EXPECT_TRUE(StatusText.empty());
  EXPECT_EQ(canvas().brushColor, ColorTable[ColorBlack]) << "brush colour put back";
}

TEST_F(ShapesTest, MaxXAndMaxYFollowTheClientArea) {
  // Both are the last valid coordinate, one less than the size, and must follow a resize without a
  // further call.
  canvas().setClientSize(1280, 200);
  EXPECT_EQ(MaxX(), 1279);
  EXPECT_EQ(MaxY(), 199);
}
