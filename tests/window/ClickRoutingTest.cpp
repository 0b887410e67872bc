// Where a click counts when one window gets both the press and the release:
// over the image component at the release, wherever that happens; below it
// at the press; never twice for one press.
#include "window/FensterGraf.h"

#include <gtest/gtest.h>

TEST(ClickRoutingTest, EachPressCountsOnceWhereItBegan) {
  enum Event { PressOver, PressBelow, Release };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<bool> counts;  // per event
  };
  const Case cases[] = {
      // Where the button comes up does not matter: the window has the mouse.
      {"over the image, released anywhere", {PressOver, Release}, {false, true}},
      {"below it, released anywhere", {PressBelow, Release}, {true, false}},
      {"a second button while one is held", {PressOver, PressBelow, Release, Release}, {false, false, true, false}},
      {"a release with no press before it", {Release, PressBelow, Release}, {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FensterGraf::ClickRouting clicks;
    ASSERT_EQ(c.events.size(), c.counts.size());
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      const bool counted = c.events[i] == Release ? clicks.Release() : clicks.Press(c.events[i] == PressOver);
      EXPECT_EQ(counted, c.counts[i]) << "event " << i;
    }
  }
}
