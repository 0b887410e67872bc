// A device that observes for a class: the class's model whatever its
// screen, its mark at its place, held at the class clock's 0, "t"
// reporting the line the mark touches at the time on the screen, and only
// the keys that observing needs, each doing its own thing.
#include "classroom/ClassModel.h"
#include "support/SimulationFixture.h"

#include <cmath>
#include <string>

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
    Class.observer = classroom::ClassObserver(place, epoch_);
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
    EXPECT_EQ(State.EarthRadiusWorld, classroom::ClassObserver(5, epoch_).earthRadius);
    EXPECT_EQ(State.SunRadiusWorld, classroom::ClassObserver(5, epoch_).sunRadius);
    EXPECT_EQ(State.ObserverStart, classroom::PlaceAngle(5, epoch_));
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
      // The time as the screen shows it, to the step's tenth of a day.
      EXPECT_NEAR(g_reported[0].time, std::round((crossing + 0.04) * 10) / 10, 1e-9);
      EXPECT_NEAR(g_reported[1].time, std::round((crossing - 0.04) * 10) / 10, 1e-9);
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

TEST_F(ClassRunTest, OnAClassDeviceEachKeyDoesItsOwnThingAndOnlyStepKeysStep) {
  constexpr int kLeft = 13, kUp = 15, kDown = 16, kEsc = 27;
  ObserveAt(1);
  const double start = State.ModelTime;
  ApplyClassDeviceKey(kUp);
  EXPECT_NEAR(State.ModelTime, start + 0.1, 1e-12) << "a step forward";
  ApplyClassDeviceKey(kDown);
  EXPECT_NEAR(State.ModelTime, start, 1e-12) << "a step back";
  ApplyClassDeviceKey('m');
  EXPECT_TRUE(State.MagnifierShown);
  ApplyClassDeviceKey(kLeft);
  EXPECT_DOUBLE_EQ(State.TimeStep, 0.05);
  EXPECT_NEAR(State.ModelTime, start, 1e-12) << "neither the magnifier nor the step's size steps";
  for (int i = 0; i < 3; ++i) ApplyClassDeviceKey(kUp);
  EXPECT_EQ(ShownDecimals(), 2) << "0.15 d shown as it is";
  ApplyClassDeviceKey('t');
  ASSERT_EQ(g_reported.size(), 1u);
  EXPECT_NEAR(g_reported[0].time, 0.15, 1e-12) << "the time on the screen";
  EXPECT_NEAR(State.ModelTime, start + 0.15, 1e-12) << "the contact takes no step";

  // The keys that would leave the transit or change the view: nothing, and
  // named nowhere.
  const auto view = [] {
    return std::to_string(State.ModelTime) + std::to_string(State.ElapsedTime) + std::to_string(State.Synodic) +
           std::to_string(State.LargeEarth) + std::to_string(State.ShadowOn) + std::to_string(State.SingleStep) +
           std::to_string(State.TimeDirection) + std::to_string(State.JumpPicturesLeft) + std::to_string(State.Aborted) +
           std::to_string(State.ContactTableShown) + std::to_string(KernGraf::Recording());
  };
  const std::string before = view();
  for (const int key : {int{'n'}, int{'0'}, int{'r'}, int{'g'}, int{'z'}, kEsc, int{'a'}, int{'e'}, int{'-'}, int{'s'},
                        int{'p'}, int{'c'}, int{'x'}}) {
    ApplyClassDeviceKey(key);
    EXPECT_EQ(view(), before) << "key " << key;
    if (const KeyEntry* entry = KeyEntryOf(key)) {
      EXPECT_FALSE(KeyInUse(*entry)) << "key " << key;
    }
  }
  for (const std::string& line : HelpPageLines()) EXPECT_EQ(line.find("next transit"), std::string::npos) << line;
  // The lines at the foot of the picture name the device's own keys.
  std::string foot;
  for (const std::string& line : HelpLines(200)) foot += line + "\n";
  EXPECT_NE(foot.find("magnifier"), std::string::npos) << foot;
  EXPECT_EQ(foot.find("t=0"), std::string::npos) << foot;
  // Once the teacher releases the model's times, "c" shows them.
  Class.released = true;
  ApplyClassDeviceKey('c');
  EXPECT_TRUE(State.ContactTableShown);
}
