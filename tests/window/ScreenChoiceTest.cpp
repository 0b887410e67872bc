// The screens as listed and chosen on every window system: numbers from 1,
// names as the system gives them, and a message that names what there is.
#include "window/ScreenChoice.h"

#include <gtest/gtest.h>

using FensterGraf::ScreenInfo;

namespace {

const std::vector<ScreenInfo> kScreens = {{"eDP-1", 0, 0, 1920, 1080, true}, {"HDMI-1", 1920, 0, 1024, 768, false}};

}  // namespace

TEST(ScreenChoiceTest, TheListCountsFromOneAndMarksThePrimaryScreen) {
  EXPECT_EQ(FensterGraf::DescribeScreens(kScreens),
            (std::vector<std::string>{"1 eDP-1 1920x1080+0+0 primary", "2 HDMI-1 1024x768+1920+0"}));
  EXPECT_TRUE(FensterGraf::DescribeScreens({}).empty());
}

TEST(ScreenChoiceTest, AScreenIsChosenByItsNumberFromOneOrItsName) {
  struct Case {
    std::string which;
    int index;  // -1: none
  };
  const Case cases[] = {
      {"1", 0},       {"2", 1},  {"02", 1},  {"HDMI-1", 1}, {"eDP-1", 0},
      {"0", -1},      // numbers count from 1
      {"3", -1},      {"-1", -1}, {"", -1},   {"hdmi-1", -1},  // names as the system spells them
      {"HDMI", -1},   {"99999999999999999999", -1},           // no number type holds it: no screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.which + "'");
    std::string error;
    EXPECT_EQ(FensterGraf::FindScreen(kScreens, c.which, error), c.index);
    if (c.index >= 0) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(error, "no screen '" + c.which +
                           "'; the screens are: 1 eDP-1 1920x1080+0+0 primary, 2 HDMI-1 1024x768+1920+0");
    }
  }
}

// The projector unplugged: the primary screen, for good; plugged in again,
// the window stays where it went.
TEST(ScreenChoiceTest, AChosenScreenThatIsGoneIsForgotten) {
  const std::vector<ScreenInfo> withoutProjector = {kScreens[0]};
  struct Step {
    const std::vector<ScreenInfo>* screens;
    int index;
    bool forgotten;
    const char* chosen;
  };
  const Step steps[] = {
      {&kScreens, 1, false, "HDMI-1"},        // chosen and there
      {&withoutProjector, 0, true, ""},       // unplugged: the primary one
      {&kScreens, 0, false, ""},              // back again: it stays forgotten
  };
  std::string chosen = "HDMI-1";
  for (const Step& step : steps) {
    bool forgotten = true;
    EXPECT_EQ(FensterGraf::FollowScreen(*step.screens, chosen, forgotten), step.index);
    EXPECT_EQ(forgotten, step.forgotten);
    EXPECT_EQ(chosen, step.chosen);
  }
  std::string none;
  bool forgotten = false;
  EXPECT_EQ(FensterGraf::FollowScreen({}, none, forgotten), -1);
  EXPECT_EQ(FensterGraf::FollowScreen({{"VGA-1", 0, 0, 800, 600, false}}, none, forgotten), 0) << "no primary: the first";
}
