// A device that observes for a class: the class's model whatever its
// screen, its mark at its place, held at the class clock's 0, and "t"
// reporting the line the mark touches at the class clock's time.
#include "classroom/ClassModel.h"
#include "support/SimulationFixture.h"

using namespace Simulation;

namespace {

struct Reported {
  bool in;
  double time;
};
std::vector<Reported> g_reported;

void Record(bool in, double time) { g_reported.push_back({in, time}); }

}  // namespace

class ClassRunTest : public SimulationTestOn<1024, 768> {
 protected:
  void SetUp() override {
    SimulationTestOn::SetUp();
    g_reported.clear();
    epoch_ = classroom::ClassEpoch(1);
    Class = {};
    Class.observing = true;
    Class.epoch = epoch_;
    Class.report = Record;
  }
  void TearDown() override {
    Class = {};
    SimulationTestOn::TearDown();
  }
  void ObserveAt(int place) {
    Class.observer = classroom::ClassObserver(place);
    Class.moments[0] = classroom::CrossingTime(place, classroom::Line::In, epoch_);
    Class.moments[1] = classroom::CrossingTime(place, classroom::Line::Out, epoch_);
    SetUpClassView();
    Start();
  }
  double epoch_ = 0;
};

TEST_F(ClassRunTest, EveryScreenRunsTheClasssModelAtItsPlace) {
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{640, 480}, std::pair{480, 800}}) {
    canvas().setClientSize(width, height);
    ObserveAt(5);
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    EXPECT_TRUE(State.Synodic);
    EXPECT_TRUE(State.LargeEarth);
    EXPECT_TRUE(State.ShadowOn);
    EXPECT_TRUE(State.SingleStep);
    EXPECT_EQ(State.ModelTime, epoch_);
    EXPECT_EQ(State.EarthRadiusWorld, classroom::ClassObserver(5).earthRadius);
    EXPECT_EQ(State.SunRadiusWorld, classroom::ClassObserver(5).sunRadius);
    EXPECT_EQ(State.ObserverStart, classroom::PlaceAngle(5));
    EXPECT_GT(State.EarthRadius, 0);
  }
}

TEST_F(ClassRunTest, TheContactKeyReportsTheLineTheMarkTouchesAtTheClassClocksTime) {
  for (const int place : {1, 2, 3, 7}) {  // 3 crosses both lines within a tenth of a day
    SCOPED_TRACE(place);
    ObserveAt(place);
    for (const classroom::Line line : {classroom::Line::In, classroom::Line::Out}) {
      const double crossing = classroom::CrossingTime(place, line, epoch_);
      g_reported.clear();
      // A step after the moment, and a step before it, as a student sees it.
      StepClockBy(crossing + 0.04 - (State.ModelTime - epoch_));
      ApplyCommand('t');
      StepClockBy(crossing - 0.04 - (State.ModelTime - epoch_));
      ApplyCommand('t');
      ASSERT_EQ(g_reported.size(), 2u);
      for (const Reported& r : g_reported) EXPECT_EQ(r.in, line == classroom::Line::In);
      EXPECT_NEAR(g_reported[0].time, crossing + 0.04, 1e-9);
      EXPECT_NEAR(g_reported[1].time, crossing - 0.04, 1e-9);
    }
  }
}

TEST_F(ClassRunTest, WithoutAClassTheKeyDoesNothingAndIsNamedNowhere) {
  Class = {};
  Start();
  ApplyCommand('t');
  EXPECT_TRUE(g_reported.empty());
  for (const KeyEntry& key : KeyTable())
    if (key.codes[0] == 't' || key.codes[0] == 'j' || key.codes[0] == 'k') {
      EXPECT_FALSE(KeyInUse(key));
    }
  for (const std::string& line : HelpPageLines()) EXPECT_EQ(line.find("--class"), std::string::npos) << line;
  EXPECT_EQ(State.ObserverStart, ObserverPhase);
}
