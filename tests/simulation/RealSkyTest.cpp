// The real sky in the running program: the bodies on the date, its clock
// and steps, the key that switches it on, and the run to a real transit.
#include "support/ProgramFixture.h"

#include "sky/De405.h"
#include "window/FensterGraf.h"

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"

#include "simulation/TimingsOnPage.h"
#include "sky/Ephemeris.h"
#include "sky/FieldReduction.h"
#include "sky/SkyConstants.h"
#include "sky/TimeScales.h"
#include "sky/Transits.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Simulation;

namespace {

constexpr char kLeft = 13, kRight = 14, kEsc = 27;

// The UT Julian date the real sky's clock reads now.
double ShownUt() { return Sky::UtFromTt(Sky::kJ2000 + State.ModelTime); }

// The first of the lines that begins with `start`; empty when none does.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) return line;
  return {};
}

// The page of contacts as one text, a line each.
std::string ContactPageText() {
  std::string text;
  for (const std::string& line : ContactTableLines()) text += line + "\n";
  return text;
}

class RealSkyTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    RealSkyAsked = {};
    ASSERT_TRUE(Activate()) << "the offscreen window did not become active";
  }
  void TearDown() override {
    RealSkyAsked = {};
    ProgramTest::TearDown();
  }
  // The run started on a date: it stands there in single steps.
  void StartOn(const char* date, std::vector<Sky::Place> places = {}, Sky::Body planet = Sky::Body::Venus) {
    RealSkyAsked = {Sky::ParseUtDate(date), std::move(places), planet};
    Tick();  // the run setup and the first picture
    ASSERT_TRUE(State.SingleStep);
    Tick(3);
    ASSERT_NEAR(ShownUt(), *Sky::ParseUtDate(date), 1e-6) << "held at its date";
  }
};

TEST_F(RealSkyTest, ADateStartsTheTrueOrbitsThereAndTheTimeLineSaysItInUt) {
  StartOn("2012-06-06T01:29");
  ASSERT_TRUE(RealSkyShown());
  // At the greatest transit of 2012 Venus stands in line with the Sun and
  // the Earth, just off the plane of the Earth's orbit.
  EXPECT_NEAR(std::remainder(State.VenusPolar.Azimuth - State.EarthPolar.Azimuth, 2 * kPi), 0, 0.002);
  EXPECT_LT(std::abs(State.VenusPolar.Elevation), 0.0015);
  EXPECT_NEAR(State.EarthPolar.Radius, 1.0146, 0.0005);  // AU, a month before aphelion
  EXPECT_NEAR(State.VenusPolar.Radius, 0.7262, 0.0005);
  EXPECT_EQ(Sky::DateOf(ShownUt()), "2012-06-06");
  EXPECT_NE(DescribePicture().find("on 2012-06-06 01:29 UT."), std::string::npos) << DescribePicture();
  // Half a year on, the Earth stands on the other side of the Sun.
  const double june = State.EarthPolar.Azimuth;
  EvaluateModel(State.ModelTime + 182.6, false);
  EXPECT_NEAR(std::abs(std::remainder(State.EarthPolar.Azimuth - june, 2 * kPi)), kPi, 0.05);
}

TEST_F(RealSkyTest, ThePicturesPlacesBetweenTheNodesAreTheSeriesOwn) {
  StartOn("2012-01-01");
  double earthKm = 0, venusKm = 0;
  for (double t = State.ModelTime; t < State.ModelTime + 400; t += 0.37) {
    const BodyPlaces drawn = RunModel().PlacesAt(t, 0);
    const auto apart = [&](const Mathe::Polar3& p, Sky::Body body) {
      const Sky::Vector exact = Sky::EclipticOfJ2000(Sky::Vsop87().Heliocentric(body, Sky::kJ2000 + t));
      const double h = p.Radius * std::cos(p.Elevation);
      const Sky::Vector shown(h * std::cos(p.Azimuth), h * std::sin(p.Azimuth), p.Radius * std::sin(p.Elevation));
      return Sky::Length(shown - exact) * Sky::kAstronomicalUnitKm;
    };
    earthKm = std::max(earthKm, apart(drawn.earth, Sky::Body::Earth));
    venusKm = std::max(venusKm, apart(drawn.planet, Sky::Body::Venus));
  }
  // A pixel of the magnifier on a 4K screen is some 14,000 km.
  EXPECT_LT(earthKm, 500);
  EXPECT_LT(venusKm, 500);
}

TEST_F(RealSkyTest, ARunThatStartsInTheRealSkyHasItsViewsButtons) {
  const auto buttons = [] {
    std::string texts;
    for (const KeyEntry& key : KeyTable())
      if (KeyButtonShown(key)) texts += key.buttonText + std::string(" ");
    return texts;
  };
  // The row is laid out before the run starts.
  EXPECT_EQ(buttons().find(" v "), std::string::npos) << buttons();
  RealSkyAsked = {Sky::ParseUtDate("2012-06-05"), {}};
  EXPECT_NE(buttons().find(" v b "), std::string::npos) << buttons();
  EXPECT_NE(buttons().find(" w "), std::string::npos) << buttons();
}

TEST_F(RealSkyTest, TheArrowsGoFromAMinuteToTenDays) {
  StartOn("2004-06-08");
  EXPECT_DOUBLE_EQ(State.TimeStep, 1) << "a day a picture";
  Queue(std::string(20, kLeft));
  Tick(20);
  EXPECT_NEAR(State.TimeStep * 24 * 60, 1, 1e-9) << "a minute, the finest";
  EXPECT_NE(StatusLine().find("step 1 min"), std::string::npos) << StatusLine();
  Queue(std::string(6, kRight));
  Tick(6);
  EXPECT_NEAR(State.TimeStep * 24, 1, 1e-9);
  EXPECT_NE(StatusLine().find("step 1 h"), std::string::npos) << StatusLine();
  Queue(std::string(20, kRight));
  Tick(20);
  EXPECT_DOUBLE_EQ(State.TimeStep, 10) << "ten days, the coarsest";
  EXPECT_NE(StatusLine().find("step 10 d"), std::string::npos) << StatusLine();
  // The page of keys says so, not the lesson's limits.
  std::string page;
  for (const std::string& line : HelpPageLines()) page += line + "\n";
  EXPECT_NE(page.find("up to 10 d"), std::string::npos) << page;
  EXPECT_NE(page.find("down to 1 min"), std::string::npos) << page;
  EXPECT_EQ(page.find("51.2"), std::string::npos) << page;
}

TEST_F(RealSkyTest, WSwitchesToTheRealSkyNowAndBackToTheLesson) {
  Tick();
  ASSERT_FALSE(RealSkyShown());
  const auto now = std::chrono::system_clock::now();
  Queue("w");
  Tick();
  ASSERT_TRUE(RealSkyShown());
  EXPECT_TRUE(State.SingleStep) << "held at its moment";
  const double nowUt = 2'440'587.5 + std::chrono::duration<double>(now.time_since_epoch()).count() / 86'400;
  EXPECT_NEAR((ShownUt() - nowUt) * 24 * 60, 0, 2) << "now, to two minutes: " << Sky::IsoUt(ShownUt());
  Queue("w");
  Tick();
  EXPECT_FALSE(RealSkyShown());
  EXPECT_NEAR(State.ModelTime, StartTime, 1) << "the lesson from its start";
  // Esc restarts in the model shown.
  Queue(std::string("w") + kEsc);
  Tick(3);
  EXPECT_TRUE(RealSkyShown());
}

TEST_F(RealSkyTest, NRunsToAFewHoursBeforeTheNextRealTransitEitherWay) {
  StartOn("2027-01-02");
  const auto run = [this] {
    Queue("n");
    Tick();
    for (int i = 0; i < 500 && State.JumpPicturesLeft > 0; ++i) Tick();
  };
  run();
  const Sky::Passage next = Sky::NextTransit(Sky::Vsop87(), Sky::Body::Venus, Sky::TtFromUt(*Sky::ParseUtDate("2027-01-02")), false);
  const double firstContact = *next.contacts[Sky::kFirst];
  const double hoursBefore = (firstContact - (Sky::kJ2000 + State.ModelTime)) * 24;
  EXPECT_NEAR(hoursBefore, 3, 0.01);
  EXPECT_EQ(Sky::DateOf(ShownUt()), "2117-12-10");
  EXPECT_TRUE(State.SingleStep);
  EXPECT_NEAR(State.TimeStep * 24 * 60, 10, 1e-9) << "ten minutes, where a day would pass the transit";
  // Backwards from there: after the last contact of 2012's transit.
  Queue("-");
  Tick();
  run();
  EXPECT_EQ(Sky::DateOf(ShownUt()), "2012-06-06");
  const Sky::Passage before = Sky::NextTransit(Sky::Vsop87(), Sky::Body::Venus, Sky::kJ2000 + State.ModelTime + 1, true);
  EXPECT_NEAR((Sky::kJ2000 + State.ModelTime - *before.contacts[Sky::kFourth]) * 24, 3, 0.01);
}

// The drill through its states at Paris in 2032, where the Sun is up at III
// and IV only: each try 25 + (8 k mod 21) s before its contact (as the
// same reduction on DE405 has it there), III and IV in turn; a press at
// once is that early, and against what the picture shows 30 s less at III,
// where the drop forms; after ten tries their mean and spread (by hand:
// -18.7 s and 18.8 s); "b" ends it, and the disc has its paths again.
TEST_F(RealSkyTest, TheDrillGoesThroughItsTriesAndBOrNEndsIt) {
  const std::unique_ptr<SkyTests::De405> de405 = SkyTests::De405::Read();
  if (de405 == nullptr) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") ADD_FAILURE() << "missing under CI: " << SkyTests::kDe405File;
    GTEST_SKIP() << "no DE405";
  }
  const Sky::Place paris = *Sky::PlaceFromText("Paris");
  const Sky::Passage centre =
      Sky::PassageSeenFrom(*de405, Sky::Body::Mercury, {}, Sky::TtFromUt(*Sky::ParseUtDate("2032-11-13T09:00")));
  const Sky::TimedPlace there = Sky::TimedPlaceOf(*de405, paris, centre);
  ASSERT_TRUE(there.contacts[Sky::kThird] && there.contacts[Sky::kFourth]);
  StartOn("2032-11-13T06:00", {paris}, Sky::Body::Mercury);
  const auto secondsTo = [&](Sky::Contact c) { return (Sky::kJ2000 + State.ModelTime - *there.contacts[c]) * Sky::kSecondsPerDay; };
  for (int k = 0; k < 10; ++k) {
    const Sky::Contact contact = k % 2 == 0 ? Sky::kThird : Sky::kFourth;
    const double lead = 25 + (8 * k) % 21;
    Queue("d");
    Tick();
    ASSERT_TRUE(DrillRuns()) << k;
    EXPECT_TRUE(DiscViewShown());
    EXPECT_NEAR(secondsTo(contact), -lead, 0.5) << k;
    const std::vector<std::string> asking = DrillLines();
    ASSERT_FALSE(asking.empty());
    EXPECT_EQ(asking[0], "drill " + std::to_string(k + 1) + " of 10: press \"d\" at contact " + Sky::kContactNames[contact]);
    Queue("d");
    Tick();
    const std::vector<std::string> said = DrillLines();
    ASSERT_GE(said.size(), 2u);
    char early[64];
    std::snprintf(early, sizeof early, "s early at contact %s", Sky::kContactNames[contact]);
    EXPECT_NE(said[0].find(early), std::string::npos) << said[0];
    if (contact == Sky::kThird) {
      EXPECT_EQ(said[1], "the black drop formed at -30.0 s");
    }
    if (k < 9) continue;
    // The tenth: the personal equation.
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[said.size() - 2], "your personal equation, last 10 tries:");
    double mean = 0, spread = 0;
    ASSERT_EQ(std::sscanf(said.back().c_str(), "%lf s, spread %lf s", &mean, &spread), 2) << said.back();
    EXPECT_NEAR(mean, -18.7, 0.15);
    EXPECT_NEAR(spread, 18.82, 0.15);
  }
  // "b" leaves the disc and the drill; "d" from the orbits begins afresh;
  // "n" runs on to another transit, and the drill is over.
  Queue("b");
  Tick();
  EXPECT_FALSE(DrillRuns());
  EXPECT_TRUE(DrillLines().empty());
  Queue("d");
  Tick();
  ASSERT_TRUE(DrillRuns());
  EXPECT_EQ(DrillLines().at(0), "drill 1 of 10: press \"d\" at contact III");
  Queue("n");
  Tick();
  EXPECT_FALSE(DrillRuns());
}

// What a class's device sent and kept while it drilled.
int g_sentContacts = 0;
double g_keptAt = 0;
void SentContact(int, double) { ++g_sentContacts; }
void KeptWhereItStands() { g_keptAt = ObservingModelTime(); }

TEST_F(RealSkyTest, AClasssDeviceDrillsOnAnEarlierTransitSendsNothingAndAStepTakesItBack) {
  // A device at Paris of a class on Mercury's transit of 2032.
  Class = {};
  Class.observing = true;
  Class.sky = true;
  Class.reportSky = SentContact;
  Class.keep = KeptWhereItStands;
  g_sentContacts = 0;
  SetUpClassView();
  StartOn("2032-11-13T06:05", {*Sky::PlaceFromText("Paris")}, Sky::Body::Mercury);
  const double before = State.ModelTime;
  Queue("d");
  Tick();
  ASSERT_TRUE(DrillRuns());
  // Not 2032's contacts: the transit of 2019 November 11, whose I Paris
  // saw with the Sun up; from the Earth's centre at 12:35:27 UT (Espenak,
  // NASA's tables), from Paris within a minute of it, the try 25 s before.
  const double contactI = *Sky::ParseUtDate("2019-11-11T12:35:27");
  EXPECT_NEAR((ShownUt() - contactI) * Sky::kSecondsPerDay, -25, 90) << Sky::IsoUt(ShownUt());
  EXPECT_EQ(DrillLines().at(0), "drill 1 of 10: press \"d\" at contact I");
  EXPECT_EQ(DrillLines().back(), "Up, Down: back to the class's transit");
  // The contact keys send nothing; a reload would come back to 2032.
  Queue("ti");
  Tick(2);
  EXPECT_EQ(g_sentContacts, 0);
  EXPECT_TRUE(DrillRuns());
  EXPECT_EQ(g_keptAt, before);
  Queue("d");
  Tick();
  EXPECT_NE(DrillLines().at(0).find("s early at contact I"), std::string::npos) << DrillLines().at(0);
  // A step: back where the device stood, held, and "t" sends again.
  Queue(std::string(1, static_cast<char>(kUpKey)));
  Tick();
  EXPECT_FALSE(DrillRuns());
  EXPECT_EQ(State.ModelTime, before);
  EXPECT_TRUE(State.SingleStep);
  Queue("t");
  Tick();
  EXPECT_EQ(g_sentContacts, 1);
  Class = {};
}

// What the disc says as Venus comes on in 2012, from the Earth's centre,
// at the contacts of NASA's tables (Espenak: I 22:09:38, II 22:27:34 UT),
// with the picture's pixel of some 3 arcseconds between them and the rim.
TEST_F(RealSkyTest, TheDiscSaysVenusAgainstTheRimAsItComesOn) {
  StartOn("2012-06-05T21:50");
  Queue("b");
  Tick();
  ASSERT_TRUE(DiscViewShown());
  const auto modelAt = [](const char* ut) { return Sky::TtFromUt(*Sky::ParseUtDate(ut)) - Sky::kJ2000; };
  const auto saidAt = [](double t) {
    const int before = FensterGraf::AnnouncedCount;
    State.ModelTime = t;
    DrawScene(t);
    return FensterGraf::AnnouncedCount > before ? FensterGraf::LastAnnounced : std::string();
  };
  const double minute = 60 / Sky::kSecondsPerDay;
  const double contactI = modelAt("2012-06-05T22:09:38"), contactII = modelAt("2012-06-05T22:27:34");
  saidAt(contactI - 12 * minute);
  double gap10 = 0, gap5 = 0, on = 0;
  ASSERT_EQ(std::sscanf(saidAt(contactI - 10 * minute).c_str(), "Venus %lf of its diameters outside the rim.", &gap10), 1);
  ASSERT_EQ(std::sscanf(saidAt(contactI - 5 * minute).c_str(), "Venus %lf of its diameters outside the rim.", &gap5), 1);
  // Venus's 58" disc comes on in 18 minutes: some a diameter in 18.
  EXPECT_NEAR(gap10, 10.0 / 18, 0.1);
  EXPECT_NEAR(gap5, 5.0 / 18, 0.1);
  EXPECT_EQ(saidAt(contactI), "Venus touches the rim.");
  EXPECT_EQ(saidAt((contactI + contactII) / 2), "Venus is on the rim.");
  ASSERT_EQ(std::sscanf(saidAt((contactI + contactII) / 2 + minute).c_str(), "Venus on the rim, %lf of its diameter on the Sun.", &on), 1);
  EXPECT_NEAR(on, 0.55, 0.1);
  EXPECT_EQ(saidAt(contactII), "Venus touches the rim from inside.");
  EXPECT_EQ(saidAt(contactII + 10 * minute), "Venus is wholly on the Sun.");
}

TEST_F(RealSkyTest, HeldAtItsDateOnlyAStepKeyMovesTheClock) {
  // The moment asked for, shown in every view a key gives: each key does
  // its own thing there and the clock stands.
  const double asked = *Sky::ParseUtDate("2012-06-05T22:11");
  StartOn("2012-06-05T22:11", {*Sky::PlaceFromText("Vardø")});
  struct Case {
    std::string keys;
    const char* what;
  };
  const Case cases[] = {
      {"b", "the Sun's disc"},     {"b", "the orbits again"}, {"v", "edge-on"},      {"v", "from above"},
      {"r", "the synodic view"},   {"g", "the large Earth"},  {"z", "the shadow"},   {"m", "the magnifier"},
      {std::string(1, kLeft), "a finer step"}, {std::string(1, kRight), "a coarser step"}, {"-", "time backwards"},
      {"-", "forwards again"},     {"p", "a pause"},          {"x", "a pause's end"}, {"x", "a key of no command"},
      {"0", "the shown time"},     {"c", "the page of contacts"}, {"x", "the page away"}, {"h", "the page of keys"},
      {"x", "that page away"},
  };
  for (const Case& c : cases) {
    Queue(c.keys);
    Tick(2);
    EXPECT_NEAR(ShownUt(), asked, 1e-6) << c.what << ": held at its date, " << Sky::IsoUt(ShownUt());
    EXPECT_TRUE(State.SingleStep) << c.what;
  }
  EXPECT_TRUE(State.Synodic && State.LargeEarth && !State.ShadowOn && State.MagnifierShown);
  // A pause and the key that ends it: the screen says so, and then no more.
  const auto onScreen = [] {
    std::string lines;
    for (const std::string& line : State.StatusOnScreen) lines += line;
    return lines;
  };
  Queue("p");
  Tick();
  EXPECT_NE(onScreen().find("paused"), std::string::npos) << onScreen();
  Queue("x");
  Tick();
  EXPECT_EQ(onScreen().find("paused"), std::string::npos) << onScreen();
  EXPECT_NEAR(ShownUt(), asked, 1e-6);
  EXPECT_NE(DescribePicture().find("on 2012-06-05 22:11 UT"), std::string::npos) << DescribePicture();
  // The step keys step: Up forward, Down back, whichever way time runs.
  const double step = State.TimeStep;
  Queue(std::string(2, static_cast<char>(kUpKey)));
  Tick(2);
  EXPECT_NEAR(ShownUt(), asked + 2 * step, 1e-6);
  Queue(std::string(1, static_cast<char>(kDownKey)));
  Tick();
  EXPECT_NEAR(ShownUt(), asked + step, 1e-6);
  EXPECT_NE(StatusLine().find("single steps: Up, one step forward, Down, one step back"), std::string::npos)
      << StatusLine();
  // "e" runs the clock on.
  Queue("e");
  Tick(4);
  EXPECT_FALSE(State.SingleStep);
  EXPECT_GT(ShownUt(), asked + 4 * step);
  // The page of keys says how the real sky's clock steps.
  std::string page;
  for (const std::string& line : HelpPageLines()) page += line + "\n";
  EXPECT_NE(page.find("single step on or off (Up, Down: one step)"), std::string::npos) << page;
  EXPECT_NE(page.find("Up: one step forward, Down: one step back"), std::string::npos) << page;
  EXPECT_EQ(page.find("as any key"), std::string::npos) << page;
  EXPECT_EQ(page.find("(any key: one step)"), std::string::npos) << page;
}

TEST_F(RealSkyTest, TheFirstPictureOfEveryTransitShowsTheEarthClearOfTheTexts) {
  // The days of the ten transits from 1600 to 2200 (Espenak's catalogue,
  // NASA), in June and December, when the Earth would stand at the foot or
  // the top of the sidereal picture; in both views, with the large Earth
  // and without the shadow's lines across it.
  const char* const days[] = {"1631-12-07", "1639-12-04", "1761-06-06", "1769-06-03", "1874-12-09",
                              "1882-12-06", "2004-06-08", "2012-06-06", "2117-12-11", "2125-12-08"};
  for (const bool synodic : {false, true}) {
    for (const char* day : days) {
      SCOPED_TRACE(std::string(day) + (synodic ? " synodic" : " sidereal"));
      Tick();  // the run set up once
      State.Synodic = synodic;
      State.LargeEarth = true;
      State.ShadowOn = false;
      RealSkyAsked = {Sky::ParseUtDate(day), {}};
      EnterRealSky(*RealSkyAsked.dateUt);
      StartSimulation();  // a start afresh, as a restart makes it
      ASSERT_TRUE(RealSkyShown());
      const int x = Kern2Graf::WorldToScreenX(State.EarthPos.X), y = Kern2Graf::WorldToScreenY(State.EarthPos.Y);
      const int r = State.EarthRadius;
      // Below the heading, the time and the status lines; above the lines
      // of keys at the foot.
      const int textsEnd = (kStatusRow + static_cast<int>(State.StatusOnScreen.size()) + 1) * KernGraf::CharHeight;
      const int keysStart = KernGraf::MaxY() - 2 - static_cast<int>(State.HelpLinesShown.size() + 1) * KernGraf::CharHeight;
      EXPECT_GT(y - r, textsEnd);
      EXPECT_LT(y + r, keysStart);
      // And drawn whole: the Earth's blue over its disc but for the mark.
      const canvas::Canvas& canvas = window().canvas();
      const auto earthColour = KernGraf::ColorTable[KernGraf::ColorLightBlue];
      int blue = 0, inside = 0;
      for (int dy = -r + 2; dy <= r - 2; ++dy) {
        for (int dx = -r + 2; dx <= r - 2; ++dx) {
          if (dx * dx + dy * dy > (r - 2) * (r - 2)) continue;
          ++inside;
          blue += canvas.pixel(x + dx, y + dy) == earthColour;
        }
      }
      EXPECT_GT(blue, 0.97 * inside);
      if (!synodic && State.SiderealTurn != 0) {
        EXPECT_NE(ViewModeText(false).find("turned by 90\u00B0"), std::string::npos) << "the heading says so";
      }
    }
  }
  // A screen taller than wide has room above and below the orbit: no turn.
  const QSize wide = window().size();
  window().resize(600, 900);
  QApplication::processEvents();
  RealSkyAsked = {Sky::ParseUtDate("2012-06-06"), {}};
  EnterRealSky(*RealSkyAsked.dateUt);
  StartSimulation();
  ASSERT_LT(KernGraf::MaxX(), KernGraf::MaxY()) << "the window did not turn upright";
  EXPECT_EQ(State.SiderealTurn, 0);
  EXPECT_LT(Kern2Graf::WorldToScreenY(State.EarthPos.Y) + State.EarthRadius,
            KernGraf::MaxY() - 2 - static_cast<int>(State.HelpLinesShown.size() + 1) * KernGraf::CharHeight);
  window().resize(wide);
  QApplication::processEvents();
  // The lesson is never turned.
  RealSkyAsked = {};
  State.Model = nullptr;
  StartSimulation();
  EXPECT_EQ(State.SiderealTurn, 0);
  EXPECT_EQ(ViewModeText(false).find("turned"), std::string::npos);
}

TEST_F(RealSkyTest, ThePictureOfADateJustBeforeMidnightShowsTheNextDay) {
  StartOn("2012-06-05T23:59:40");
  EXPECT_EQ(RealSkyClockText(State.ModelTime), " 2012-06-06 00:00 UT");
  EXPECT_NE(DescribePicture().find("on 2012-06-06 00:00 UT"), std::string::npos) << DescribePicture();
}

TEST_F(RealSkyTest, TheClockStaysWithinTheYearsTheRealSkyCovers) {
  StartOn("2200-12-31T12:00");
  for (int press = 0; press < 3; ++press) {  // each key on the page drawn again: a key held down drops its repeats
    Queue(std::string(1, static_cast<char>(kUpKey)));
    Tick();
  }
  EXPECT_LE(ShownUt(), Sky::YearStartUt(2201) + 1e-6) << "held at the end of 2200";
  EXPECT_TRUE(State.SingleStep);
}

TEST_F(RealSkyTest, NoRunToATransitBeforeTheYearsTheRealSkyCovers) {
  // Backwards from 1620 the transit before is 1526's, outside: no run.
  StartOn("1620-01-01");
  const double before = State.ModelTime;
  Queue("-n");
  Tick(2);
  for (int i = 0; i < 200 && State.JumpPicturesLeft > 0; ++i) Tick();
  EXPECT_DOUBLE_EQ(State.ModelTime, before) << "\"n\" stays";
}

TEST_F(RealSkyTest, TheMarkStandsAtThePlaceAndWithoutOneThereIsNone) {
  StartOn("2012-06-05T22:00", {*Sky::PlaceFromText("0,0")});
  Queue("g");
  Tick();
  ASSERT_TRUE(ObserverMarkShown());
  // At noon on the Greenwich meridian the place faces the Sun; at 22:00 UT
  // it has turned 150 degrees on, as the equator goes; seen on the plane of
  // the Earth's orbit, tilted 23.4 degrees to it, up to 2.5 degrees less.
  // The Earth turns anticlockwise seen from the north, as it goes round the
  // Sun: the place has turned that way from noon.
  const double toSun = State.EarthPolar.Azimuth + kPi;
  EXPECT_NEAR(std::remainder(State.ObserverPolar.Azimuth - toSun, 2 * kPi), 148 * kPi / 180, 0.04);
  RealSkyAsked.places.clear();
  EXPECT_FALSE(ObserverMarkShown()) << "the observer is the Earth's centre";
}

TEST_F(RealSkyTest, ThePageOfContactsGivesThePlacesContactsAndTheSunsDistanceInKm) {
  StartOn("2012-06-05T20:00", {*Sky::PlaceFromText("Vardø"), *Sky::PlaceFromText("Point Venus")});
  const std::vector<std::string> lines = ContactTableLines();
  const auto line = [&](const std::string& start) { return LineStarting(lines, start); };
  ASSERT_EQ(lines.front(), "Korbalind: the transit of Venus of 2012-06-06 in the real sky");
  // Each place's contacts as the sky has them, to the second, with II to III.
  const Sky::Place vardo = *Sky::PlaceFromText("Vardø");
  const Sky::Passage there = Sky::PassageSeenFrom(Sky::Vsop87(), Sky::Body::Venus, {vardo}, *Sky::ParseUtDate("2012-06-06T01:30"));
  const std::string row = line(" Vardø ");
  ASSERT_FALSE(row.empty());
  for (const auto& contact : there.contacts) {
    EXPECT_NE(row.find(Sky::TimeOf(Sky::UtFromTt(*contact))), std::string::npos) << row;
  }
  EXPECT_NE(row.find("6:13:27"), std::string::npos) << row;
  // Delisle's sum, redone from its shown numbers, gives its shown result.
  std::size_t at = 0;
  for (; at < lines.size() && lines[at].rfind(" Delisle, from contact", 0) != 0; ++at) {}
  ASSERT_LT(at + 3, lines.size());
  // "    = (1/rV - 1/rS) · b km / (w rad/s · dt s)"
  std::vector<double> numbers;
  static const std::regex number(R"([-+]?[0-9]+(\.[0-9]+)?(e[-+]?[0-9]+)?)");
  const std::string sumLine = lines[at + 2];
  for (auto it = std::sregex_iterator(sumLine.begin(), sumLine.end(), number); it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stod(it->str()));
  }
  ASSERT_EQ(numbers.size(), 7u) << sumLine;
  const double rV = numbers[1], rS = numbers[3], b = numbers[4], w = numbers[5], dt = numbers[6];
  std::string result = lines[at + 3].substr(lines[at + 3].find('=') + 1);
  std::erase(result, ' ');
  const double shown = std::stod(result);
  EXPECT_NEAR((1 / rV - 1 / rS) * b / (w * dt), shown, 1) << lines[at + 3];
  EXPECT_NEAR(shown, 149'597'870.7, 0.05 * 149'597'870.7);
  EXPECT_EQ(lines[at + 4].rfind(" worked out exactly: 149 59", 0), 0u) << lines[at + 4];
  EXPECT_FALSE(line(" Halley, from the times II to III at Vardø and at Point Venus:").empty());
  EXPECT_FALSE(line(" The astronomical unit, as defined: 149 597 870.7 km").empty());
  // The CSV: times in ISO 8601 UT, the places' degrees, the distances.
  const std::string csv = ContactsCsv();
  EXPECT_NE(csv.find("contact,\"Vardø\",70.3705,31.1107,I," + Sky::IsoUt(Sky::UtFromTt(*there.contacts[0])) + ","),
            std::string::npos) << csv;
  EXPECT_NE(csv.find("\ndelisle,\"Vardø & Point Venus\",,,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nastronomical_unit,,,,,,,,,149597870.7,"), std::string::npos) << csv;
}

TEST_F(RealSkyTest, TheSunsDiscFromTwoPlacesShowsTheParallaxBetweenTheirPaths) {
  StartOn("1769-06-03T22:30", {*Sky::PlaceFromText("Vardø"), *Sky::PlaceFromText("Point Venus")});
  Queue("b");
  Tick();
  ASSERT_TRUE(DiscViewShown());
  const canvas::Canvas& canvas = window().canvas();
  const auto colour = [](int logical) { return KernGraf::ColorTable[logical]; };
  // The paths' pixels on the disc: Vardø's red, Tahiti's blue.
  double redRow = 0, blueRow = 0, red = 0, blue = 0, yellow = 0, black = 0;
  // Only what stands on the disc: a pixel beside the Sun's yellow (the
  // texts in the paths' colours stand on white).
  const auto onDisc = [&](int x, int y) {
    for (const auto& [dx, dy] : {std::pair{2, 0}, std::pair{-2, 0}, std::pair{0, 2}, std::pair{0, -2}}) {
      const int u = x + dx, v = y + dy;
      if (u >= 0 && v >= 0 && u < canvas.width() && v < canvas.height() && canvas.pixel(u, v) == colour(KernGraf::ColorYellow)) {
        return true;
      }
    }
    return false;
  };
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const auto p = canvas.pixel(x, y);
      if (p == colour(KernGraf::ColorRed) && onDisc(x, y)) redRow += y, ++red;
      if (p == colour(KernGraf::ColorBlue) && onDisc(x, y)) blueRow += y, ++blue;
      yellow += p == colour(KernGraf::ColorYellow);
      black += p == colour(KernGraf::ColorBlack);
    }
  }
  ASSERT_GT(red, 100);
  ASSERT_GT(blue, 100);
  EXPECT_GT(yellow, 0.1 * canvas.width() * canvas.height()) << "the Sun's disc fills much of the screen";
  EXPECT_GT(black, 100) << "Venus's discs";
  // Seen from the south (Tahiti) Venus stands farther north than seen from
  // the north (Vardø): the parallax, north up.
  EXPECT_LT(blueRow / blue, redRow / red - 3);
  // Venus crosses the Sun from east to west, and east is to the left: an
  // hour later its discs stand farther right.
  const auto venusColumn = [&] {
    double columns = 0, count = 0;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x)
        if (canvas.pixel(x, y) == colour(KernGraf::ColorBlack) && onDisc(x, y)) columns += x, ++count;
    return columns / std::max(count, 1.0);
  };
  const double before = venusColumn();
  State.TimeStep = 10.0 / (24 * 60);
  Queue(std::string(6, static_cast<char>(kUpKey)));  // six steps of ten minutes
  Tick(6);
  EXPECT_GT(venusColumn(), before + 5);
  EXPECT_NE(DescribePicture().find("the Sun's disc seen from Vardø and Point Venus"), std::string::npos) << DescribePicture();
  EXPECT_NE(DescribePicture().find("on 1769-06-03 23:30 UT"), std::string::npos) << DescribePicture();
  // The disc's times are the page of contacts' own, in UT, for each place.
  const std::vector<std::string> page = ContactTableLines();
  for (const char* name : {"Vardø", "Point Venus"}) {
    const std::string row = LineStarting(page, std::string(" ") + name + " ");
    ASSERT_FALSE(row.empty()) << name;
    std::vector<std::string> times;
    static const std::regex time(R"([0-9]{2}:[0-9]{2}:[0-9]{2})");
    for (auto it = std::sregex_iterator(row.begin(), row.end(), time); it != std::sregex_iterator(); ++it) times.push_back(it->str());
    ASSERT_EQ(times.size(), 4u) << row;
    const std::string said = std::string(" ") + name + ": I " + times[0] + ", II " + times[1] + ", III " + times[2] +
                             ", IV " + times[3] + " UT.";
    EXPECT_NE(DescribePicture().find(said), std::string::npos) << said << "\n" << DescribePicture();
  }
  Queue("b");
  Tick();
  EXPECT_FALSE(DiscViewShown());
}

TEST_F(RealSkyTest, ThePageSaysWhenASumStraysAndWhenTimingErrorsBoundNothing) {
  struct Case {
    const char* date;
    const char* first;
    const char* second;
    std::vector<std::string> said, unsaid;
  };
  const Case cases[] = {
      // 1631: from Beijing and Sydney Venus's path meets the rim at a
      // slant, and both sums stray by half (46 % and 51 %).
      {"1631-12-07T05:00", "Beijing", "Sydney",
       {" the sum strays 46.", " the sum strays 50.", "grazing contact\n   Venus's path meets the rim at 5\u00B0"}, {}},
      // 2004: Delhi and Greenwich's durations differ by two minutes, and
      // Halley's sum strays by 7.5 %.
      {"2004-06-08T08:00", "Delhi", "Greenwich",
       {" the sum strays -7.5 % from it: it takes the parallax as small", "a difference of only 125 s"}, {}},
      // Paris and Greenwich time every contact within seconds of each
      // other: errors of 10 s could give any distance.
      {"2004-06-08T08:00", "Paris", "Greenwich", {"10 s off in each time\n   could give any distance"}, {"up to"}},
      // Places far apart, sums that hold: no word of straying.
      {"2012-06-05T20:00", "Vardø", "Point Venus", {"10 s off in each time: up to"}, {"strays", "any distance"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.first + " " + c.second);
    RealSkyAsked = {Sky::ParseUtDate(c.date), {*Sky::PlaceFromText(c.first), *Sky::PlaceFromText(c.second)}};
    EnterRealSky(*RealSkyAsked.dateUt);
    StartSimulation();
    ASSERT_NEAR(ShownUt(), *RealSkyAsked.dateUt, 1e-6);
    const std::string text = ContactPageText();
    for (const std::string& words : c.said) EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    for (const std::string& words : c.unsaid) EXPECT_EQ(text.find(words), std::string::npos) << words << "\n" << text;
  }
}

TEST_F(RealSkyTest, TheCsvsAltitudesAreTheSunsInDegreesWhereThePageMarksItDown) {
  // 2012 from Vardø and Cape Town: at Cape Town the Sun is down all
  // through the transit, at Vardø up (the midnight Sun).
  StartOn("2012-06-05T20:00", {*Sky::PlaceFromText("Vardø"), *Sky::PlaceFromText("Cape Town")});
  const std::vector<std::string> lines = ContactTableLines();
  const std::string vardo = LineStarting(lines, " Vardø "), capeTown = LineStarting(lines, " Cape Town ");
  ASSERT_FALSE(vardo.empty());
  ASSERT_FALSE(capeTown.empty());
  EXPECT_EQ(vardo.find('*'), std::string::npos) << vardo;
  EXPECT_EQ(std::count(capeTown.begin(), capeTown.end(), '*'), 4) << capeTown;
  // The CSV's altitudes: degrees, below zero where the page has "*", and
  // within the Sun's bounds for each place (Vardø at 70° N in June: the
  // Sun between 2° and 43° high; Cape Town from night to dawn: below -5°).
  const std::string csv = ContactsCsv();
  int vardoRows = 0, capeTownRows = 0;
  for (std::size_t at = 0; (at = csv.find("\ncontact,\"", at)) != std::string::npos; ++at) {
    const std::string line = csv.substr(at + 1, csv.find('\n', at + 1) - at - 1);
    std::vector<std::string> fields;
    for (std::size_t from = 0, comma; from <= line.size(); from = comma + 1) {
      comma = line.find(',', from);
      if (comma == std::string::npos) comma = line.size();
      fields.push_back(line.substr(from, comma - from));
    }
    ASSERT_GE(fields.size(), 7u) << line;
    if (fields[1] == "\"Earth's centre\"") continue;
    const double altitude = std::stod(fields[6]);
    if (fields[1] == "\"Vardø\"") {
      ++vardoRows;
      EXPECT_GT(altitude, 2) << line;
      EXPECT_LT(altitude, 43) << line;
    } else {
      ++capeTownRows;
      EXPECT_LT(altitude, -5) << line;
      EXPECT_GT(altitude, -90) << line;
    }
  }
  EXPECT_EQ(vardoRows, 4);
  EXPECT_EQ(capeTownRows, 4);
}

TEST_F(RealSkyTest, AFilesTimingsStandOnThePageOfContactsAndUpAndDownPickThePair) {
  std::ifstream in(KORBALIND_SOURCE_DIR "/data/timings/venus-1769-hornsby.csv", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Sky::PreparedTimings prepared = Sky::PrepareTimings(Sky::Vsop87(), Sky::Body::Venus, Sky::ReadFieldTimings(Sky::Vsop87(), file).taken);
  ASSERT_TRUE(prepared.transit.transit());
  TimingsShown = {"hornsby.csv", prepared.transit, Sky::TimedPlacesOf(prepared), Sky::FitTimings(prepared)};
  ASSERT_EQ(TimingsShown.places.size(), 5u);
  StartOn("1769-06-03T22:00");
  const auto page = ContactPageText;
  const std::string text = page();
  EXPECT_NE(text.find("Korbalind: the transit of Venus of 1769-06-03 as hornsby.csv has it timed"), std::string::npos) << text;
  EXPECT_NE(text.find(" Wardhus (Vardø)  "), std::string::npos) << "each name apart from its times: " << text;
  EXPECT_NE(text.find(" Prince of Wales's Fort (Hudson Bay)  --:--:--  19:29:57"), std::string::npos) << text;
  EXPECT_NE(text.find(" The Sun's distance from 15 timings at 5 places: 151 4"), std::string::npos) << text;
  EXPECT_NE(text.find(" the pair of places 1 of 10 (Up, Down: another)"), std::string::npos) << text;
  EXPECT_NE(text.find("at Wardhus (Vardø) and at Kola:"), std::string::npos) << text;
  // On the page, Down picks the next pair and Up the one before, round.
  Queue("c");
  Tick();
  ASSERT_TRUE(State.ContactTableShown);
  Queue(std::string(1, static_cast<char>(kDownKey)));
  Tick();
  EXPECT_TRUE(State.ContactTableShown) << "the page stands";
  EXPECT_NE(page().find(" the pair of places 2 of 10"), std::string::npos);
  EXPECT_NE(page().find("at Wardhus (Vardø) and at Prince of Wales's Fort (Hudson Bay):"), std::string::npos) << page();
  for (int press = 0; press < 3; ++press) {  // each key on the page drawn again: a key held down drops its repeats
    Queue(std::string(1, static_cast<char>(kUpKey)));
    Tick();
  }
  EXPECT_NE(page().find(" the pair of places 9 of 10"), std::string::npos) << page();
  EXPECT_NE(page().find("at Prince of Wales's Fort (Hudson Bay) and at King George's Island (Point Venus):"),
            std::string::npos)
      << page();
  Queue("x");
  Tick();
  EXPECT_FALSE(State.ContactTableShown) << "any other key takes it away";
  TimingsShown = {};
}

TEST_F(RealSkyTest, WithoutTwoPlacesThePageSaysWhatGivesTheDistance) {
  StartOn("2004-06-08T08:00");
  const std::vector<std::string> lines = ContactTableLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), " Two places (--place twice, or at= twice in the page's address)"),
            lines.end());
  EXPECT_EQ(lines[3].rfind(" Earth's centre    05:13:34  05:32:50  11:06:38  11:25:54  5:33:48", 0), 0u) << lines[3];
}

}  // namespace
