// Where a click counts when one window gets both the press and the release:
// over the image component at the release, wherever that happens; below it
// at the press; never twice for one press.
#include "window/FensterGraf.h"

#include <gtest/gtest.h>

TEST(ClickRoutingTest, EachPressCountsOnceWhereItBegan) {
  // Events of the first button, and of a second one; Lost: another window
  // took the mouse.
  enum Event { PressOver, PressBelow, Release, SecondPressBelow, SecondRelease, Lost };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<bool> counts;  // per event
  };
  const Case cases[] = {
      // Where the button comes up does not matter: the window has the mouse.
      {"over the image, released anywhere", {PressOver, Release}, {false, true}},
      {"below it, released anywhere", {PressBelow, Release}, {true, false}},
      {"a second button while one is held", {PressOver, SecondPressBelow, Release, SecondRelease}, {false, false, true, false}},
      {"the second button's release first", {PressOver, SecondPressBelow, SecondRelease, Release}, {false, false, false, true}},
      {"a release with no press before it", {Release, PressBelow, Release}, {false, true, false}},
      {"the mouse taken away while held", {PressOver, Lost, Release, PressOver, Release}, {false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FensterGraf::ClickRouting clicks;
    ASSERT_EQ(c.events.size(), c.counts.size());
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      bool counted = false;
      switch (c.events[i]) {
        case PressOver: counted = clicks.Press(true, 0); break;
        case PressBelow: counted = clicks.Press(false, 0); break;
        case Release: counted = clicks.Release(0); break;
        case SecondPressBelow: counted = clicks.Press(false, 1); break;
        case SecondRelease: counted = clicks.Release(1); break;
        case Lost: clicks.Cancel(); break;
      }
      EXPECT_EQ(counted, c.counts[i]) << "event " << i;
    }
  }
}
