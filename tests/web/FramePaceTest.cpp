// The page's pace: ticks on the display's frames keep the desktop's pace of
// about 95 a second whatever the frame rate, and a page away for a while
// (a tab in the background) goes on where it stopped, without a jump.
#include "platform/web/FramePace.h"

#include "platform/Clock.h"
#include "window/FensterGraf.h"

#include <gtest/gtest.h>

namespace {

// A tick as the animation's: one step of model time, then the 10 ms wait.
int g_steps = 0;
void Step() {
  ++g_steps;
  platform::WaitMilliseconds(10);
}

// Frames every `interval` ms from `start` to `end`; the steps they ran.
int Frames(double start, double end, double interval) {
  const int before = g_steps;
  for (double now = start; now < end; now += interval) FensterGraf::RunDueTicks(now, false, Step);
  return g_steps - before;
}

}  // namespace

TEST(FramePaceTest, TheModelKeepsTheDesktopsPaceAtAnyFrameRate) {
  for (const double hertz : {30.0, 60.0, 120.0, 144.0}) {
    SCOPED_TRACE(hertz);
    platform::BeginTick(0);
    const int steps = Frames(0, 10000, 1000 / hertz);
    // More than 10 ms a step and a tick's interval past it, as on the
    // desktop: 95 steps a second.
    EXPECT_NEAR(steps / 10.0, 95.2, 1.0);
  }
}

TEST(FramePaceTest, APageAwayGoesOnWhereItStopped) {
  platform::BeginTick(0);
  const int before = Frames(0, 5000, 1000 / 60.0);
  // No frames for a minute: the next frame runs one step, not a minute's.
  const int first = Frames(65000, 65001, 1000 / 60.0);
  EXPECT_EQ(first, 1);
  const int after = Frames(65000 + 1000 / 60.0, 70000, 1000 / 60.0);
  EXPECT_NEAR((first + after) / 5.0, before / 5.0, 2.0) << "the pace as before";
}

TEST(FramePaceTest, ASlowDisplayIsCaughtUpWithAFewTicksAFrame) {
  // At 10 frames a second each frame runs its 8 ticks at most: the model
  // slows down rather than the page stop answering.
  platform::BeginTick(0);
  const int before = g_steps;
  EXPECT_EQ(FensterGraf::RunDueTicks(100, false, Step), FensterGraf::kMostTicksAFrame);
  EXPECT_EQ(g_steps - before, FensterGraf::kMostTicksAFrame);
  // A resize runs a tick at once, although none is due yet.
  platform::BeginTick(1000);
  platform::WaitMilliseconds(10);
  EXPECT_EQ(FensterGraf::RunDueTicks(1001, false, Step), 0);
  EXPECT_EQ(FensterGraf::RunDueTicks(1001, true, Step), 1);
}
