// What a screen reader is told as the picture changes: in the lesson the
// steps to the first line, the mark on it, in the shadow, on the second
// line, and the shadow reaching the Earth; said once at a change, the
// count at each single step, nothing new while running; on a class's
// device no count of steps, only what the picture shows.
#include "support/LanguageScope.h"
#include "support/SimulationFixture.h"

#include "geometry/Kern2Graf.h"
#include "window/FensterGraf.h"
#include "window/Sounds.h"

#include <cmath>

using namespace Simulation;

namespace {

class AnnouncementsTest : public SimulationTest {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    classBefore_ = Class;
    Class = {};
    Start();
    State.TimeStep = 1.6;  // some 8 pixels of the mark's path at 1024 x 768
    SetEarthSize(true);
    State.SingleStep = true;
    ForgetAnnouncements();
  }
  void TearDown() override {
    Class = classBefore_;
    SimulationTest::TearDown();
  }
  // What the picture at t said (empty: nothing).
  static std::string SaidAt(double t) {
    const int before = FensterGraf::AnnouncedCount;
    State.ModelTime = t;
    DrawScene(t);
    return FensterGraf::AnnouncedCount > before ? FensterGraf::LastAnnounced : std::string();
  }
  ClassHooks classBefore_;
};

bool MarkInShadow(double t) {
  const ContactGeometry g = ContactGeometryOf(RunObserver(), t);
  return g.beyondVenus[kObserver][0] && (g.distance[kObserver][0] < 0) != (g.distance[kObserver][1] < 0);
}

// The first moment after `from` at which the mark's being in the shadow
// changes, to a microday, by the model's geometry.
double NextChange(double from) {
  const bool start = MarkInShadow(from);
  double a = from, b = from;
  for (int i = 0; i < 100000 && MarkInShadow(b) == start; ++i) a = b, b += 0.01;
  EXPECT_NE(MarkInShadow(b), start) << "no change within 1000 days";
  while (b - a > 1e-6) {
    const double m = (a + b) / 2;
    (MarkInShadow(m) == start ? a : b) = m;
  }
  return b;
}

// The mark's distance from the nearer line, in the orbits' pixels.
double PixelsFromLine(double t) {
  const ContactGeometry g = ContactGeometryOf(RunObserver(), t);
  return std::min(std::abs(g.distance[kObserver][0]), std::abs(g.distance[kObserver][1])) * Kern2Graf::ScaleX;
}

TEST_F(AnnouncementsTest, StepsToTheFirstLineThenOnItInTheShadowAndOnTheSecond) {
  // At 1024 x 768 the mark crosses the shadow, some 11 pixels wide, in 1.4
  // days: steps of 0.4 days move it some 3 pixels.
  State.TimeStep = 0.4;
  const double in = NextChange(StartTime);
  const double out = NextChange(in + 1e-4);
  const double s = State.TimeStep;
  SaidAt(in - 3.9 * s);  // the first picture: nothing is new
  struct Case {
    double t;
    const char* said;
  };
  const Case cases[] = {
      {in - 2.9 * s, "the mark is 3 steps before the first line."},
      {in - 1.9 * s, "the mark is 2 steps before the first line."},
      {in - 0.9 * s, "the mark is 1 step before the first line."},
      {in, "the mark is on the first line."},
      {in + 0.9 * s, "the mark is in the shadow."},
      {out - 0.9 * s, "the mark is in the shadow, 1 step before the second line."},
      {out, "the mark is on the second line."},
      {out + 0.9 * s, "the mark is outside the shadow."},
  };
  for (const Case& c : cases) {
    const bool onLine = c.t == in || c.t == out;
    // Off the line as drawn: the line and the mark's 2-pixel disc apart.
    if (!onLine) {
      ASSERT_GT(PixelsFromLine(c.t), 2.5) << (c.t - in) / s << " steps from the first line";
    }
    EXPECT_EQ(SaidAt(c.t), c.said) << "at " << (c.t - in) / s << " steps from the first line";
  }
  // The same moment again (a key that changes nothing): nothing new.
  EXPECT_EQ(SaidAt(out + 0.9 * s), "");
}

TEST_F(AnnouncementsTest, InTheMagnifierTheMarkIsOnTheLineOnlyWhileTheLinePassesItsDot) {
  State.TimeStep = 0.1;
  State.MagnifierShown = true;
  const double in = NextChange(StartTime);
  SaidAt(in - 1);
  // Some 2 pixels off the line in the orbits' view, which the mark's disc
  // covers, but 8 in the magnifier: not yet on it.
  EXPECT_EQ(SaidAt(in - 0.25), "the mark is 3 steps before the first line.");
  EXPECT_EQ(SaidAt(in), "the mark is on the first line.");
}

TEST_F(AnnouncementsTest, RunningOnlyAChangeIsSaid) {
  State.TimeStep = 0.4;
  const double in = NextChange(StartTime);
  State.SingleStep = false;
  const double s = State.TimeStep;
  SaidAt(in - 5 * s);
  EXPECT_EQ(SaidAt(in - 4 * s), "") << "no count while the clock runs";
  EXPECT_EQ(SaidAt(in - 3 * s), "");
  EXPECT_EQ(SaidAt(in + 0.9 * s), "the mark is in the shadow.");
  EXPECT_EQ(SaidAt(in + 1.1 * s), "");
}

TEST_F(AnnouncementsTest, TheShadowReachingTheEarthIsSaidWhenTheEarthsDiscMeetsIt) {
  // The Earth's disc meets the first line before the mark, which stands on
  // its rim: a step at a time from far off, the shadow's arrival is said
  // once, at the step where the line first touches the disc as drawn.
  const double in = NextChange(StartTime);
  State.TimeStep = 0.1;
  const double s = State.TimeStep;
  double t = in - 60;
  SaidAt(t);
  int reached = 0;
  for (int k = 0; k < 600 && t < in; ++k) {
    t += s;
    const std::string said = SaidAt(t);
    if (said.find("Venus's shadow reaches the Earth") == std::string::npos) continue;
    ++reached;
    const ContactGeometry g = ContactGeometryOf(RunObserver(), t);
    const double nearest = std::min(std::abs(g.distance[kCentre][0]), std::abs(g.distance[kCentre][1])) * Kern2Graf::ScaleX;
    EXPECT_LE(nearest, State.EarthRadius + 0.5) << "said while the line stood " << nearest << " px from the centre";
    const ContactGeometry before = ContactGeometryOf(RunObserver(), t - s);
    EXPECT_GT(std::min(std::abs(before.distance[kCentre][0]), std::abs(before.distance[kCentre][1])) * Kern2Graf::ScaleX,
              State.EarthRadius + 0.5)
        << "the step before, the line stood off the disc";
  }
  EXPECT_EQ(reached, 1);
}

TEST_F(AnnouncementsTest, OnAClasssDeviceNoStepIsForetold) {
  Class.observing = true;
  State.TimeStep = 0.4;
  const double in = NextChange(StartTime);
  const double s = State.TimeStep;
  SaidAt(in - 3.9 * s);
  const std::string said = SaidAt(in - 2.9 * s);
  EXPECT_EQ(said.find("step"), std::string::npos) << said;
  double radii = 0;
  ASSERT_EQ(std::sscanf(said.c_str(), "the mark is outside the shadow, %lf Earth radii from the line.", &radii), 1) << said;
  EXPECT_NEAR(radii, PixelsFromLine(in - 2.9 * s) / Kern2Graf::ScaleX / State.EarthRadiusWorld, 0.0051);
  EXPECT_EQ(SaidAt(in), "the mark is on the first line.");
}

TEST_F(AnnouncementsTest, InGermanTheSameMoments) {
  LanguageScope german("de");
  State.TimeStep = 0.4;
  const double in = NextChange(StartTime);
  const double s = State.TimeStep;
  SaidAt(in - 3.9 * s);
  EXPECT_EQ(SaidAt(in - 2.9 * s), "die Marke ist 3 Schritte vor der ersten Linie.");
  EXPECT_EQ(SaidAt(in), "die Marke ist auf der ersten Linie.");
}

}  // namespace

namespace {

// What the picture at t sounded (sound on).
FensterGraf::Sounding SoundedAt(double t) {
  State.ModelTime = t;
  DrawScene(t);
  return FensterGraf::LastSounding;
}

TEST_F(AnnouncementsTest, TheToneRisesTowardsTheLineATickEachStepAndAChimeAtTheCrossing) {
  State.SoundOn = true;
  State.TimeStep = 0.4;
  const double in = NextChange(StartTime);
  const double s = State.TimeStep;
  SoundedAt(in - 3.9 * s);
  double pitch = 0;
  for (const double k : {2.9, 1.9, 0.9}) {
    const FensterGraf::Sounding heard = SoundedAt(in - k * s);
    EXPECT_GT(heard.toneHz, pitch) << k << " steps before: higher as the mark nears the line";
    EXPECT_TRUE(heard.tick) << "a single step ticks";
    EXPECT_FALSE(heard.chime) << "no chime before the line is met";
    // An octave for each 16 pixels between the mark and the line, by hand.
    EXPECT_NEAR(heard.toneHz, 1760 / std::exp2(PixelsFromLine(in - k * s) / 16), 1e-6 * heard.toneHz);
    pitch = heard.toneHz;
  }
  const FensterGraf::Sounding met = SoundedAt(in);
  EXPECT_TRUE(met.chime) << "the mark on the line";
  EXPECT_DOUBLE_EQ(met.toneHz, 1760);
  EXPECT_FALSE(SoundedAt(in + 0.9 * s).chime) << "leaving the line: no second chime";
  // Running: no tick, and the tone goes on.
  State.SingleStep = false;
  const FensterGraf::Sounding running = SoundedAt(in + 1.1 * s);
  EXPECT_FALSE(running.tick);
  EXPECT_GT(running.toneHz, 0);
  // "q" again: the tone stops.
  ToggleSound();
  EXPECT_EQ(FensterGraf::LastSounding, FensterGraf::Sounding{});
}

TEST_F(AnnouncementsTest, OnAClasssDeviceTheChimeComesOnlyWithTheCrossingDrawn) {
  // Steps of 0.1 d with the magnifier: the crossing drawn where its red
  // dot meets the line, the steps before silent of it however near.
  Class.observing = true;
  State.SoundOn = true;
  State.MagnifierShown = true;
  State.TimeStep = 0.1;
  const double in = NextChange(StartTime);
  const double s = State.TimeStep;
  SoundedAt(in - 6 * s);
  for (int k = 5; k >= 1; --k) EXPECT_FALSE(SoundedAt(in - k * s).chime) << k << " steps before";
  EXPECT_TRUE(SoundedAt(in).chime);
}

}  // namespace
