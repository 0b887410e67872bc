// A class's device on a real transit: its steps and its clock to the
// second, the contact key naming the contact and sending the second shown,
// and the black drop drawn only for its seconds about the inner contacts.
#include "simulation/Simulation.h"
#include "simulation/SkyDevice.h"
#include "kernel/KernGraf.h"
#include "sky/SkyConstants.h"
#include "sky/TimeScales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Simulation;

class SkyDeviceTest : public ::testing::Test {
 protected:
  SkyDeviceTest() : classBefore_(Class), stateBefore_(State) {
    Class = {};
    Class.observing = true;
    Class.sky = true;
  }
  ~SkyDeviceTest() override {
    Class = classBefore_;
    State = stateBefore_;
  }
  ClassHooks classBefore_;
  SimulationState stateBefore_;
};

constexpr double kSecond = 1.0 / 86400;
// 2012 June 5, 0h UT, by hand.
constexpr double kJune5th = 2'456'083.5;

TEST_F(SkyDeviceTest, StepsGoFromASecondToTenMinutesAndTheClockShowsSeconds) {
  double step = 60 * kSecond;
  for (int i = 0; i < 10; ++i) step = SlowerStep(step);
  EXPECT_NEAR(step / kSecond, 1, 1e-9);
  for (int i = 0; i < 20; ++i) step = QuickerStep(step);
  EXPECT_NEAR(step / kSecond, 600, 1e-6);
  EXPECT_EQ(RealSkyStepText(kSecond * 5), "step 5 s");
  // 22:34:03.4 UT on the device's clock, not 22:34.
  const double model = Sky::TtFromUt(kJune5th + (22 * 3600 + 34 * 60 + 3.4) * kSecond) - Sky::kJ2000;
  EXPECT_NE(RealSkyClockText(model).find("2012-06-05 22:34:03 UT"), std::string::npos) << RealSkyClockText(model);
  // Off the device, the real sky's clock is to the minute.
  Class.sky = false;
  EXPECT_NE(RealSkyClockText(model).find("2012-06-05 22:34 UT"), std::string::npos) << RealSkyClockText(model);
}

int g_contact = -1;
double g_jd = 0;
void Caught(int contact, double jd) { g_contact = contact, g_jd = jd; }

TEST_F(SkyDeviceTest, TheContactKeyNamesTheNearestContactAndSendsTheSecondShown) {
  Class.reportSky = Caught;
  const auto tt = [](double h, double m, double s) { return Sky::TtFromUt(kJune5th + (h * 3600 + m * 60 + s) * kSecond); };
  const std::array<std::optional<double>, 4> contacts = {tt(22, 9, 38), tt(22, 27, 34), tt(28, 31, 40), tt(28, 49, 35)};
  struct Case {
    double h, m, s;
    int contact;
  };
  for (const Case c : {Case{22, 27, 40.4, 1}, Case{22, 10, 59.6, 0}, Case{24, 0, 0, 1}, Case{26, 45, 0, 2}, Case{29, 30, 0, 3}}) {
    g_contact = -1;
    State.ModelTime = tt(c.h, c.m, c.s) - Sky::kJ2000;
    ReportSkyContact(contacts);
    EXPECT_EQ(g_contact, c.contact) << c.h << ":" << c.m;
    // The whole second the clock shows, rounded as it rounds.
    EXPECT_NEAR((g_jd - kJune5th) / kSecond, std::round(c.h * 3600 + c.m * 60 + c.s), 1e-3);
  }
  // No contact known (no transit near): the first is named, nothing breaks.
  ReportSkyContact({});
  EXPECT_EQ(g_contact, 0);
}

TEST_F(SkyDeviceTest, TheBlackDropJoinsVenusToTheRimOnlyForItsSeconds) {
  constexpr double kVenus = 0.03;   // Venus's radius, Sun radii (2012: 29" of 945")
  constexpr double kRate = 1e-4;    // the gap's opening, Sun radii a second
  const auto venusAt = [](double gap) { return Spot{0, 1 - kVenus - gap}; };
  // Between Venus's edge and the rim, on the line through both centres,
  // and beside it, a Venus radius off.
  const auto between = [](double gap) { return 1 - gap / 2; };
  Class.dropSeconds = 30;
  DiscScene scene = SceneOf(venusAt(0.001), kVenus, 0.001, kRate);  // 10 s after II
  EXPECT_GT(scene.neckWidth, 0);
  EXPECT_EQ(ShadeAt(scene, 0, between(0.001)).colour, KernGraf::ColorBlack);
  EXPECT_NE(ShadeAt(scene, kVenus, between(0.001)).colour, KernGraf::ColorBlack);
  scene = SceneOf(venusAt(0.004), kVenus, 0.004, kRate);  // 40 s after: broken
  EXPECT_EQ(scene.neckWidth, 0);
  EXPECT_NE(ShadeAt(scene, 0, between(0.004)).colour, KernGraf::ColorBlack);
  Class.dropSeconds = 0;  // the geometric discs
  scene = SceneOf(venusAt(0.001), kVenus, 0.001, kRate);
  EXPECT_NE(ShadeAt(scene, 0, between(0.001)).colour, KernGraf::ColorBlack);
  // Venus itself is black, the sky beyond the rim no part of the Sun.
  EXPECT_EQ(ShadeAt(scene, 0, 1 - kVenus - 0.001).colour, KernGraf::ColorBlack);
  EXPECT_FALSE(ShadeAt(scene, 0, 1.01).onSun);
}

}  // namespace
