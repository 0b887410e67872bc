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

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace std::chrono_literals;
using e2e::Expected;
using e2e::WaitForPicture;
using canvas::DeviceColor;

TEST(RealSkyEndToEnd, ADateAPlaceAndNToTheNextTransitShowTheTrueOrbitsInUt) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  e2e::XServer x(e2e::kWidth, e2e::kHeight);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  e2e::Process program({KORBALIND_EXECUTABLE, "--date", "2012-01-01", "--place", "Vardø"},
                       {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"}, dir.path());
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  // The run stands at its date in single steps, whatever key but a step
  // key: the large Earth with the mark at Vardø and the synodic view, then
  // the run to the transit of the evening of 5 June 2012 (its first
  // contact, 22:09:40 UT, less three hours), and the picture saved there.
  ASSERT_EQ(x.keys({"g", "r", "n"}), 0);
  std::this_thread::sleep_for(4s);  // the run of about a second and a half, and its search
  ASSERT_EQ(x.keys({"s"}), 0);
  const QImage picture = WaitForPicture(dir.path(Simulation::PictureFileName("korbalind", 1)));
  ASSERT_FALSE(picture.isNull());

  const double start = *Sky::ParseUtDate("2012-01-01");
  const Sky::Passage transit = Sky::NextTransit(Sky::Vsop87(), Sky::Body::Venus, Sky::TtFromUt(start), false);
  const double stop = *transit.contacts[Sky::kFirst] - 3.0 / 24;  // TT
  Expected expected;
  Simulation::RealSkyAsked = {start, {*Sky::PlaceFromText("Vardø")}};
  Simulation::EnterRealSky(start);
  EXPECT_TRUE(expected.bodiesMatch(picture, stop - Sky::kJ2000, {true, true, true}))
      << "the Earth, its mark at Vardø and Venus where the true orbits have them at " << Sky::IsoUt(Sky::UtFromTt(stop));
  // The time line as NASA's table has it (Espenak: contact I at 22:09:38
  // UT), three hours before: the program's own ΔT and rounding are not
  // asked.
  EXPECT_TRUE(expected.timeLineReads(picture, " 2012-06-05 19:10 UT")) << "the time line reads 2012-06-05 19:10 UT";

  // Edge-on ("v", then saved): near the node, Venus's shadow reaches the
  // Earth in the plane of its orbit.
  ASSERT_EQ(x.keys({"v", "s"}), 0);
  const QImage edgeOn = WaitForPicture(dir.path(Simulation::PictureFileName("korbalind", 2)));
  ASSERT_FALSE(edgeOn.isNull());
  Simulation::State.EdgeOn = true;
  EXPECT_TRUE(expected.bodiesMatch(edgeOn, stop - Sky::kJ2000, {true, true, true})) << "the same moment, edge-on";
  EXPECT_TRUE(expected.timeLineReads(edgeOn, " 2012-06-05 19:10 UT"));
  // The shadow's grey right at the Earth's rim: it reaches the Earth.
  const KernGraf::Point earth = expected.earth();
  int greyAtRim = 0;
  for (int dy = -32; dy <= 32; ++dy) {
    for (int dx = -32; dx <= 32; ++dx) {
      const int r2 = dx * dx + dy * dy;
      if (r2 < 26 * 26 || r2 > 30 * 30) continue;
      greyAtRim += Expected::at(edgeOn, earth.x + dx, earth.y + dy) == expected.color(KernGraf::ColorLightGray);
    }
  }
  EXPECT_GT(greyAtRim, 0) << "the shadow reaches the Earth";
  // The transit of 2012 crossed the Sun's northern half: Venus stands a
  // little above the line from the Sun's centre to the Earth's.
  const auto rowOf = [&](DeviceColor colour, int x0, int x1) {
    double rows = 0, count = 0;
    for (int y = 200; y < 560; ++y)
      for (int x = x0; x <= x1; ++x)
        if (Expected::at(edgeOn, x, y) == colour) rows += y, ++count;
    return count > 0 ? rows / count : 0.0;
  };
  const double sunRow = rowOf(expected.color(KernGraf::ColorYellow), 0, e2e::kWidth - 1);
  const int vx = expected.venus().x;
  const double venusRow = rowOf(expected.color(KernGraf::ColorBlack), vx - 4, vx + 4);
  EXPECT_LT(venusRow, sunRow - 1) << "Venus above the plane of the Earth's orbit";
  Simulation::State.EdgeOn = false;
  Simulation::RealSkyAsked = {};
  Simulation::State.Model = nullptr;
  ASSERT_EQ(x.keys({"ctrl+c"}), 0);
  EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
}

// --planet mercury: the same views of the transit of 2032 November 13 from
// Paris, the run to it stopping three hours before its first contact
// (06:40:59 UT from the Earth's centre, as timeanddate.com publishes it).
TEST(RealSkyEndToEnd, MercuryIn2032FromParisInTheTopTheEdgeOnAndTheDiscsView) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  e2e::XServer x(e2e::kWidth, e2e::kHeight);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  e2e::Process program({KORBALIND_EXECUTABLE, "--date", "2032-09-01", "--place", "Paris", "--planet", "mercury"},
                       {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"}, dir.path());
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  ASSERT_EQ(x.keys({"g", "r", "n"}), 0);
  std::this_thread::sleep_for(4s);
  ASSERT_EQ(x.keys({"s"}), 0);
  const QImage picture = WaitForPicture(dir.path(Simulation::PictureFileName("korbalind", 1)));
  ASSERT_FALSE(picture.isNull());

  const double start = *Sky::ParseUtDate("2032-09-01");
  const double stop = Sky::TtFromUt(*Sky::ParseUtDate("2032-11-13T03:40:59"));
  Expected expected;
  Simulation::RealSkyAsked = {start, {*Sky::PlaceFromText("Paris")}, Sky::Body::Mercury};
  Simulation::EnterRealSky(start);
  EXPECT_TRUE(expected.bodiesMatch(picture, stop - Sky::kJ2000, {true, true, true}))
      << "the Earth, its mark at Paris and Mercury where the true orbits have them at " << Sky::IsoUt(Sky::UtFromTt(stop));
  EXPECT_TRUE(expected.timeLineReads(picture, " 2032-11-13 03:41 UT")) << "the time line reads 2032-11-13 03:41 UT";
  // Edge-on: Mercury's shadow reaches the Earth near the node.
  ASSERT_EQ(x.keys({"v", "s"}), 0);
  const QImage edgeOn = WaitForPicture(dir.path(Simulation::PictureFileName("korbalind", 2)));
  ASSERT_FALSE(edgeOn.isNull());
  Simulation::State.EdgeOn = true;
  EXPECT_TRUE(expected.bodiesMatch(edgeOn, stop - Sky::kJ2000, {true, true, true})) << "the same moment, edge-on";
  Simulation::State.EdgeOn = false;

  // The disc from Paris: the Sun, and the path of the place drawn across
  // it in the place's red, with its contacts.
  ASSERT_EQ(x.keys({"v", "b", "s"}), 0);
  const QImage disc = WaitForPicture(dir.path(Simulation::PictureFileName("korbalind", 3)));
  ASSERT_FALSE(disc.isNull());
  EXPECT_GT(e2e::CountColor(disc, expected.color(KernGraf::ColorYellow)), 50'000) << "the Sun's disc";
  EXPECT_GT(e2e::CountColor(disc, expected.color(KernGraf::ColorRed)), 300) << "Paris's path and its contacts";
  Simulation::RealSkyAsked = {};
  Simulation::State.Model = nullptr;
  ASSERT_EQ(x.keys({"ctrl+c"}), 0);
  EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
}

// "d": the drill on Mercury's contact III of 2032 at Paris (the first the
// Sun is up for there), in real time from 25 s before it; "d" again some
// 22 s later says how early that was, to a tenth of a second as the keys'
// own times give it; "d" once more begins the next try, at contact IV.
TEST(RealSkyEndToEnd, TheDrillSaysHowEarlyAPressAtAContactWas) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  e2e::XServer x(e2e::kWidth, e2e::kHeight);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  e2e::Process program({KORBALIND_EXECUTABLE, "--date", "2032-11-13T06:00", "--place", "Paris", "--planet", "mercury"},
                       {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"}, dir.path());
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  ASSERT_EQ(x.keys({"d"}), 0);
  const auto begun = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(22s);
  ASSERT_EQ(x.keys({"d"}), 0);
  const double pressed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  std::this_thread::sleep_for(1s);
  const QImage judged = x.screenshot();
  Expected expected;
  // The first try starts 25 s before its contact.  The program takes each
  // key a moment after xdotool sends it, longer on a loaded machine: the
  // line read is the press's within 1.5 s of the test's own clock.
  const double early = 25 - pressed;
  constexpr int kLatencyTenths = 15;
  std::string found;
  for (int tenths = -kLatencyTenths; tenths <= kLatencyTenths && found.empty(); ++tenths) {
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%.1f", std::round(early * 10) / 10 + tenths / 10.0);
    const std::string line = std::string(" drill 1: ") + seconds + " s early at contact III";
    if (expected.rowReads(judged, Simulation::kStatusRow, line, KernGraf::ColorBlack)) found = line;
  }
  EXPECT_FALSE(found.empty()) << "no line saying the press was some " << early << " s early";
  EXPECT_TRUE(expected.rowReads(judged, Simulation::kStatusRow + 1, " the black drop formed at -30.0 s", KernGraf::ColorBlack));
  ASSERT_EQ(x.keys({"d"}), 0);
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(expected.rowReads(x.screenshot(), Simulation::kStatusRow, " drill 2 of 10: press \"d\" at contact IV",
                                KernGraf::ColorBlack));
  ASSERT_EQ(x.keys({"ctrl+c"}), 0);
  EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
}

// --timings FILE --show: the page of contacts of the file's timings over the
// real sky at their transit; Down picks the next pair of places, "s" saves
// the page with a CSV of every pair and the fit.
TEST(RealSkyEndToEnd, AFilesTimingsStandOnThePageOfContacts) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  e2e::XServer x(e2e::kWidth, e2e::kHeight);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  std::filesystem::copy_file(KORBALIND_SOURCE_DIR "/data/timings/venus-1769-hornsby.csv", dir.path("hornsby.csv"));
  e2e::Process program({KORBALIND_EXECUTABLE, "--timings", "hornsby.csv", "--show"},
                       {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"}, dir.path());
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  // The page of contacts over the real sky, once it is worked out: text,
  // and no Sun.  Down picks the next pair; the page drawn again, "s".
  Expected expected;
  const auto aPage = [&](const QImage& screen) {
    return e2e::CountColor(screen, expected.color(KernGraf::ColorBlack)) > 3000 &&
           e2e::CountColor(screen, expected.color(KernGraf::ColorYellow)) == 0;
  };
  const QImage first = x.screenWhen(aPage);
  ASSERT_TRUE(aPage(first)) << "no page of contacts came";
  ASSERT_EQ(x.keys({"Down"}), 0);
  x.screenWhen([&](const QImage& screen) { return screen != first && aPage(screen); });
  ASSERT_EQ(x.keys({"s"}), 0);
  const QImage page = WaitForPicture(dir.path(Simulation::PictureFileName("korbalind", 1)));
  ASSERT_FALSE(page.isNull());
  const std::string csv = e2e::WaitForContactsCsv(dir.path(Simulation::PictureFileName("korbalind", 1, "csv")));
  // The observed times, the fit, and every pair of the five places.
  EXPECT_NE(csv.find("\ncontact,\"Wardhus (Vardø)\",70.3767,31.0917,II,1769-06-03T19:27:33Z,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nleast_squares,,,,,,,6.6,,1514"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nrange_95_low,"), std::string::npos) << csv;
  std::size_t pairs = 0;
  for (std::size_t at = 0; (at = csv.find("\ndelisle,", at)) != std::string::npos; ++at) ++pairs;
  EXPECT_EQ(pairs, 10u) << csv;
  // A page of text, black on white, as the page of contacts is.
  EXPECT_GT(e2e::CountColor(page, expected.color(KernGraf::ColorBlack)), 3000);
  EXPECT_EQ(e2e::CountColor(page, expected.color(KernGraf::ColorYellow)), 0) << "the page, not the Sun's disc";
  ASSERT_EQ(x.keys({"ctrl+c"}), 0);
  EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
}
