// The orbital model: constants, the set-up of a start, both representations
// and the period after which the picture repeats.
#include "support/SimulationFixture.h"

#include <cmath>
#include <numbers>

using namespace Simulation;
constexpr double pi = std::numbers::pi;

// The rates are radians per day and share a period of 2922 days: the Earth turns 8 times in it (2
// pi / 365.25 a day), Venus 13 times (26 pi / 2922 = 13 pi / 1461) and the observer mark 96 times,
// twelve times the Earth's rate. The repeat test below depends on these ratios, so changing one
// rate alone breaks it.
TEST(ModelConstants, AreThoseOfTheModel) {
  EXPECT_DOUBLE_EQ(EarthRate, 0.017202423838958485);
  EXPECT_DOUBLE_EQ(VenusRate, 0.027953938738307537);
  EXPECT_DOUBLE_EQ(VenusRate, 13 * pi / 1461);
  EXPECT_DOUBLE_EQ(ObserverRate, 0.20642908606750181);
  EXPECT_DOUBLE_EQ(ObserverPhase, 4.1887902047863910);
}

TEST_F(SimulationTest, InitModelOnA1024By768Window) {
  State.Synodic = true;  // not applied by the set-up
  InitModel();
  // The height sets the scale: 767 pixel steps over 2.2 world units give 348.636 pixels a unit,
  // and the half width follows as 1.1 * 1023 / 767 = 1.46714.
  EXPECT_DOUBLE_EQ(Kern2Graf::WorldXMax, 1.4671447196870926);
  EXPECT_DOUBLE_EQ(Kern2Graf::WorldXMin, -1.4671447196870926);
  EXPECT_DOUBLE_EQ(Kern2Graf::WorldYMax, 1.1);
  EXPECT_NEAR(Kern2Graf::ScaleX, 348.63636363636363, 1e-9);
  EXPECT_NEAR(Kern2Graf::ScaleY, 348.63636363636363, 1e-9);
  EXPECT_EQ(State.SunX, 512);
  EXPECT_EQ(State.SunY, 384);
  EXPECT_EQ(State.SunRadius, 20);
  EXPECT_EQ(State.EarthRadius, 5);
  EXPECT_EQ(State.VenusRadius, 5);
  // The world radius is derived from the pixel radius, 5 / 348.636, so the mark's orbit matches
  // the disc as drawn.
  EXPECT_NEAR(State.EarthRadiusWorld, 0.0143415906, 1e-10);
  EXPECT_DOUBLE_EQ(State.ModelTime, 182.625);
  EXPECT_DOUBLE_EQ(State.ElapsedTime, 0);
  EXPECT_DOUBLE_EQ(State.TimeStep, 0.1);
  EXPECT_FALSE(State.SingleStep);
  // At day 182.625, half of 365.25, the Earth has gone through pi. Venus has gone through 1.625 pi
  // and starts from pi, hence 2.625 pi. An azimuth of 0 here would mean that the synodic view had
  // been applied.
  EXPECT_NEAR(State.EarthPolar.Azimuth, pi, 1e-12) << "the Earth left of the Sun";
  EXPECT_NEAR(State.VenusPolar.Azimuth, 2.625 * pi, 1e-12);
  EXPECT_NEAR(State.ObserverPolar.Azimuth, 12 * pi + 4 * pi / 3, 1e-12);
  EXPECT_NEAR(State.EarthPos.X, -1, 1e-12);
  EXPECT_EQ(canvas().font, (canvas::FontSpec{"Courier", 16, false}));
}

TEST_F(SimulationTest, InitModelWithTheLargeEarth) {
  // Set before InitModel, which derives both radii from it: 25 pixels are 25 / 348.636 = 0.0717
  // world units.
  State.LargeEarth = true;
  InitModel();
  EXPECT_EQ(State.EarthRadius, 25);
  EXPECT_NEAR(State.EarthRadiusWorld, 0.0717079531, 1e-10);
  EXPECT_DOUBLE_EQ(State.ObserverPolar.Radius, State.EarthRadiusWorld);
}

// On every shape of screen the whole orbit of the large Earth is on it:
// landscape screens keep the mapping by the height, taller ones are fitted
// by their width.
TEST_F(SimulationTest, TheWholeOrbitOfTheLargeEarthIsOnEveryShapeOfScreen) {
  struct Shape {
    int width, height;
    double pixelsPerUnit;
  };
  // The shorter side less one pixel, over 2.2 units: 1000 x 999 still goes by its height (998),
  // 960 x 1080 by its width (959).
  const Shape shapes[] = {{1920, 1080, 1079 / 2.2}, {1024, 768, 767 / 2.2}, {1000, 999, 998 / 2.2},
                          {1080, 1080, 1079 / 2.2}, {960, 1080, 959 / 2.2},  {768, 1024, 767 / 2.2},
                          {600, 1280, 599 / 2.2}};
  State.LargeEarth = true;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    canvas().setClientSize(shape.width, shape.height);
    InitModel();
    EXPECT_DOUBLE_EQ(Kern2Graf::ScaleX, shape.pixelsPerUnit);
    EXPECT_DOUBLE_EQ(Kern2Graf::ScaleY, Kern2Graf::ScaleX) << "equal scales: the orbits are circles";
    EXPECT_EQ(State.SunX, Kern2Graf::WorldToScreenX(0));
    // With an even number of pixels the centre falls between two of them, 511.5 at a width of
    // 1024, so half a pixel is allowed.
    EXPECT_NEAR(State.SunX, (shape.width - 1) / 2.0, 0.5);
    EXPECT_NEAR(State.SunY, (shape.height - 1) / 2.0, 0.5);
    for (double t = 0; t < 365.25; t += 1) {
      // The sidereal view is needed here, as the synodic one would hold the Earth at a single
      // point.
      EvaluateModel(t, false);
      const KernGraf::Point earth = ScreenOf(State.EarthPos);
      ASSERT_GE(earth.x - State.EarthRadius, 0) << "day " << t;
      ASSERT_LE(earth.x + State.EarthRadius, KernGraf::MaxX()) << "day " << t;
      ASSERT_GE(earth.y - State.EarthRadius, 0) << "day " << t;
      ASSERT_LE(earth.y + State.EarthRadius, KernGraf::MaxY()) << "day " << t;
    }
  }
}

TEST_F(SimulationTest, SiderealPositionsFollowTheFormulas) {
  InitModel();
  for (double t : {0.0, 10.0, 182.625, 1000.3, -77.7}) {
    EvaluateModel(t, false);
    EXPECT_NEAR(State.EarthPos.X, std::cos(EarthRate * t), 1e-12);
    EXPECT_NEAR(State.EarthPos.Y, std::sin(EarthRate * t), 1e-12);
    EXPECT_NEAR(State.VenusPos.X, 0.72 * std::cos(VenusRate * t + pi), 1e-12);
    EXPECT_NEAR(State.VenusPos.Y, 0.72 * std::sin(VenusRate * t + pi), 1e-12);
    // The mark circles the Earth, but its position is counted from the Sun, so the Earth's
    // position is added to the small circle.
    const double a = ObserverRate * t + 4 * pi / 3;
    EXPECT_NEAR(State.ObserverPos.X, State.EarthPos.X + State.EarthRadiusWorld * std::cos(a), 1e-12);
    EXPECT_NEAR(State.ObserverPos.Y, State.EarthPos.Y + State.EarthRadiusWorld * std::sin(a), 1e-12);
    EXPECT_NEAR(State.ObserverPos.Length, std::hypot(State.ObserverPos.X, State.ObserverPos.Y), 1e-12);
    EXPECT_DOUBLE_EQ(State.EarthPos.Length, 1);
    EXPECT_DOUBLE_EQ(State.VenusPos.Length, 0.72);
  }
}

TEST_F(SimulationTest, TheSiderealPictureRepeatsAfterEightYears) {
  InitModel();
  EvaluateModel(300, false);
  // A copy of the whole state, because the next EvaluateModel overwrites the shared one.
  const SimulationState before = State;
  EvaluateModel(300 + 2922, false);
  EXPECT_NEAR(State.EarthPos.X, before.EarthPos.X, 1e-9);
  EXPECT_NEAR(State.EarthPos.Y, before.EarthPos.Y, 1e-9);
  EXPECT_NEAR(State.VenusPos.X, before.VenusPos.X, 1e-9);
  EXPECT_NEAR(State.VenusPos.Y, before.VenusPos.Y, 1e-9);
  EXPECT_NEAR(State.ObserverPos.X, before.ObserverPos.X, 1e-9);
  EXPECT_NEAR(State.ObserverPos.Y, before.ObserverPos.Y, 1e-9);
  // The angle keeps growing over the eight turns, so compare positions, not azimuths, to find a
  // repeat.
  EXPECT_NEAR(State.EarthPolar.Azimuth - before.EarthPolar.Azimuth, 8 * 2 * pi, 1e-9) << "never reduced";
}

TEST_F(SimulationTest, SynodicRepresentationHoldsTheEarthFixed) {
  InitModel();
  for (double t : {0.0, 100.0, 182.725, 400.0}) {
    EvaluateModel(t, true);
    EXPECT_DOUBLE_EQ(State.EarthPos.X, 1);
    EXPECT_DOUBLE_EQ(State.EarthPos.Y, 0);
    EXPECT_DOUBLE_EQ(State.EarthPos.Z, 0);
    EXPECT_DOUBLE_EQ(State.EarthPolar.Azimuth, 0);
    // Venus moves at the difference of the rates, 5 pi / 1461 a day, so a full turn takes 2922 / 5
    // = 584.4 days, the step used below.
    EXPECT_NEAR(State.VenusPolar.Azimuth, (VenusRate - EarthRate) * t + pi, 1e-12);
  }
  EvaluateModel(50, true);
  const Mathe::Vector3 venus = State.VenusPos;
  EvaluateModel(50 + 584.4, true);
  EXPECT_NEAR(State.VenusPos.X, venus.X, 1e-9) << "one synodic turn";
  EXPECT_NEAR(State.VenusPos.Y, venus.Y, 1e-9);
}

TEST_F(SimulationTest, TheObserverMarkSitsOnTheDrawnRim) {
  for (bool large : {false, true}) {
    State.LargeEarth = large;
    InitModel();
    for (int i = 0; i < 400; ++i) {
      EvaluateModel(182.625 + i * 0.37, i % 2 == 0);
      const KernGraf::Point earth = ScreenOf(State.EarthPos), mark = ScreenOf(State.ObserverPos);
      const double distance = std::hypot(mark.x - earth.x, mark.y - earth.y);
      // Both points are whole pixels, so each axis may be off by up to one and the distance by
      // about 1.41.
      EXPECT_NEAR(distance, State.EarthRadius, 1.5) << "step " << i;
    }
  }
}

TEST_F(SimulationTest, ClockStepsFollowDirectionAndStep) {
  Start();
  // Set after Start, and read afresh at each ClockStep: three steps of 0.1 backwards make the
  // elapsed time negative, and the new step below counts on from -0.3 without a restart.
  State.TimeDirection = -1;
  for (int i = 0; i < 3; ++i) ClockStep();
  EXPECT_NEAR(State.ModelTime, 182.325, 1e-12);
  EXPECT_NEAR(State.ElapsedTime, -0.3, 1e-12);
  State.TimeDirection = 1;
  State.TimeStep = 0.1 / 1024;
  ClockStep();
  EXPECT_NEAR(State.ElapsedTime, -0.3 + 0.1 / 1024, 1e-15);
}
