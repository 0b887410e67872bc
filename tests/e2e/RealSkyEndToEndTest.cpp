// The real sky end to end: the real program in Xvfb on a date and at a
// place, "n" to the next real transit, and the saved picture checked
// against the true orbits and the time line in UT.
#include "ModelCheck.h"
#include "XSession.h"
#include "simulation/Simulation.h"
#include "sky/SkyConstants.h"
#include "sky/TimeScales.h"
#include "sky/Transits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using e2e::Expected;
using e2e::WaitForPicture;

TEST(RealSkyEndToEnd, ADateAPlaceAndNToTheNextTransitShowTheTrueOrbitsInUt) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  e2e::XServer x(e2e::kWidth, e2e::kHeight);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  e2e::Process program({KORBALIND_EXECUTABLE, "--date", "2012-01-01", "--place", "Vardø"},
                       {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"}, dir.path());
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  // Held in single steps at once (the clock runs a day a picture, five
  // months before the transit), the large Earth with the mark at Vardø, the
  // synodic view (in June the Earth stands at the foot of the sidereal
  // picture, under the lines of keys), the run to the transit of the evening of 5 June 2012 (its first contact,
  // 22:09:40 UT, less three hours), then the picture saved where it stopped.
  ASSERT_EQ(x.keys({"e", "g", "r", "n"}), 0);
  std::this_thread::sleep_for(4s);  // the run of about a second and a half, and its search
  ASSERT_EQ(x.keys({"s"}), 0);
  const QImage picture = WaitForPicture(dir.path(Simulation::PictureFileName("korbalind", 1)));
  ASSERT_FALSE(picture.isNull());

  const double start = *Sky::ParseUtDate("2012-01-01");
  const Sky::Passage transit = Sky::NextTransit(Sky::Vsop87(), Sky::TtFromUt(start), false);
  const double stop = *transit.contacts[Sky::kFirst] - 3.0 / 24;  // TT
  Expected expected;
  Simulation::RealSkyAsked = {start, {*Sky::PlaceFromText("Vardø")}};
  Simulation::EnterRealSky(start);
  EXPECT_TRUE(expected.bodiesMatch(picture, stop - Sky::kJ2000, {true, true, true}))
      << "the Earth, its mark at Vardø and Venus where the true orbits have them at " << Sky::IsoUt(Sky::UtFromTt(stop));
  EXPECT_TRUE(expected.timeLineReads(picture, Simulation::RealSkyClockText(stop - Sky::kJ2000)))
      << "the time line reads" << Simulation::RealSkyClockText(stop - Sky::kJ2000);
  EXPECT_EQ(Simulation::RealSkyClockText(stop - Sky::kJ2000), " 2012-06-05 19:10 UT");
  Simulation::RealSkyAsked = {};
  Simulation::State.Model = nullptr;
  ASSERT_EQ(x.keys({"ctrl+c"}), 0);
  EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
}
