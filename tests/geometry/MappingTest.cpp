// World-to-screen mapping: scales, half-even rounding, the clamp, and the
// inverse conversion of columns.
#include "geometry/Kern2Graf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Kern2Graf;

// Checks where world coordinates land on the pixel grid for fixed viewports and world bounds. The
// bounds and scales are globals of the namespace, so StartUp runs before each test to drop what
// the previous one set. A test sets the viewport first and the world second, because SetWorld
// derives the scales from the viewport in force at that moment.
class MappingTest : public ::testing::Test {
 protected:
  void SetUp() override { StartUp(); }
};

TEST_F(MappingTest, The1024By768WindowOfTheSimulation) {
  SetViewport(0, 1023, 0, 767);
  SetWorld(-1.4671447196870926, 1.4671447196870926, -1.1, 1.1);
  EXPECT_NEAR(ScaleX, 348.63636363636363, 1e-9);
  EXPECT_NEAR(ScaleY, 348.63636363636363, 1e-9);
  EXPECT_EQ(WorldToScreenX(0), 512) << "511.5 rounds to the even 512";
  EXPECT_EQ(WorldToScreenY(0), 384) << "383.5 rounds to the even 384";
}

TEST_F(MappingTest, HalvesGoToTheEvenNeighbour) {
  SetViewport(0, 1365, 0, 767);
  // The scale is 767 / 2.2 on both axes, so world 0 lies at 1365 / 2 = 682.5. Rounding halves
  // upwards would give 683 here, although it would pass the 511.5 case above.
  SetWorld(-1.1 * 1365 / 767, 1.1 * 1365 / 767, -1.1, 1.1);
  EXPECT_EQ(WorldToScreenX(0), 682) << "682.5 rounds to the even 682";
}

TEST_F(MappingTest, WorldEdgesLandOnViewportEdges) {
  SetViewport(10, 810, 20, 620);
  SetWorld(-2, 2, -1.5, 1.5);
  EXPECT_EQ(WorldToScreenX(WorldXMin), 10);
  EXPECT_EQ(WorldToScreenX(WorldXMax), 810);
  EXPECT_EQ(WorldToScreenY(WorldYMax), 20) << "y grows upwards";
  EXPECT_EQ(WorldToScreenY(WorldYMin), 620);
  EXPECT_DOUBLE_EQ(ScreenToWorldX(10), -2);
  EXPECT_NEAR(ScreenToWorldX(810), 2, 1e-12);
}

TEST_F(MappingTest, FarAwayAndUndefinedPointsClampToTheLargestInteger) {
  SetViewport(0, 1, 0, 1);
  // The out-of-range result is positive even for -5e9, so a caller cannot tell from it on which
  // side the point lay.
  SetWorld(0, 1, 0, 1);  // one pixel per unit: screen value = x, and 1 - y
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(WorldToScreenX(-5e9), 2147483647) << "large negative values too";
  EXPECT_EQ(WorldToScreenX(5e9), 2147483647);
  EXPECT_EQ(WorldToScreenX(nan), 2147483647);
  EXPECT_EQ(WorldToScreenY(nan), 2147483647);
  EXPECT_EQ(WorldToScreenX(std::numeric_limits<double>::infinity()), 2147483647);
  EXPECT_EQ(WorldToScreenX(-2147483646.6), -2147483647);
  EXPECT_EQ(WorldToScreenX(2147483646.5), 2147483646);
}

TEST_F(MappingTest, BeforeSetWorldEveryPointMapsToTheViewportCorner) {
  EXPECT_EQ(WorldToScreenX(123.4), 0);
  SetViewport(7, 100, 9, 100);
  // With no SetWorld yet the scale contributes nothing, and just the viewport's left and top
  // remain.
  EXPECT_EQ(WorldToScreenX(123.4), 7);
  EXPECT_EQ(WorldToScreenY(-55), 9);
}

TEST_F(MappingTest, ANewViewportMovesAtOnceButScalesOnlyWithSetWorld) {
  SetViewport(0, 100, 0, 100);
  SetWorld(0, 10, 0, 10);
  SetViewport(50, 1000, 60, 1000);
  EXPECT_EQ(WorldToScreenX(1), 60) << "old scale 10, new left 50";
  EXPECT_EQ(WorldToScreenY(10), 60);
}

TEST_F(MappingTest, ReversedBoundsMirrorThePicture) {
  SetViewport(100, 0, 0, 100);
  // ScaleX is (0 - 100) / 10 = -10, so x = 10 lands at 100 - 100 = 0.
  SetWorld(0, 10, 0, 10);
  EXPECT_LT(ScaleX, 0);
  EXPECT_EQ(WorldToScreenX(0), 100);
  EXPECT_EQ(WorldToScreenX(10), 0);
}
