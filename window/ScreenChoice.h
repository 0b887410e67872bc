// Choosing the screen the window fills, the same on every window system:
// each backend lists its screens, and the listing, the choice by number or
// name and the message for a screen that is not there are made here.
#pragma once

#include <string>
#include <vector>

namespace FensterGraf {

// A screen as the window system reports it.
struct ScreenInfo {
  std::string name;
  int x, y, width, height;
  bool primary;
};

// "2 HDMI-1 1920x1080+1280+0", with " primary" for the primary screen;
// numbers count from 1.
std::vector<std::string> DescribeScreens(const std::vector<ScreenInfo>& screens);
// Which of the screens a number from 1 or a name stands for; -1 when none
// does, and then `error` names the screens there are.
int FindScreen(const std::vector<ScreenInfo>& screens, const std::string& which, std::string& error);

// The screen the window fills now, as an index into `screens`: the one
// named `chosen` while it is there, else the primary one (the first when
// none is marked); -1 when there are none.  A chosen screen that is gone is
// forgotten (`chosen` emptied, `forgotten` set): unplugged, the projector
// gives the window to the primary screen for good, also when it comes back.
int FollowScreen(const std::vector<ScreenInfo>& screens, std::string& chosen, bool& forgotten);

}  // namespace FensterGraf
