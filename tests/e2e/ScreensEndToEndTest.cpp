// Choosing the screen: an Xvfb screen split into two named monitors, a
// laptop's and a projector's, which Qt lists as two screens.
#include "XSession.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// The laptop's screen (primary) and the projector's beside it.
struct TwoScreens {
  e2e::XServer x{3200, 1080};
  TempDir dir;
  std::optional<e2e::Process> program;

  bool split() {
    return x.ok() &&
           e2e::Run({"xrandr", "--setmonitor", "LAPTOP", "1280/340x800/210+0+0", "screen"}, {x.displayEnv()}) == 0 &&
           e2e::Run({"xrandr", "--setmonitor", "BEAMER", "1920/510x1080/290+1280+0", "none"}, {x.displayEnv()}) == 0;
  }
  std::vector<std::string> env() const { return {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}; }
  unsigned start(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {KORBALIND_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    program.emplace(argv, env(), dir.path());
    return x.findWindow("korbalind", 10s);
  }
  QRect geometry(unsigned window) {
    int left = 0, top = 0, width = 0, height = 0;
    x.geometry(window, left, top, width, height);
    return {left, top, width, height};
  }
  // Waits until the window has `area`.
  bool covers(unsigned window, const QRect& area) {
    for (int i = 0; i < 100 && geometry(window) != area; ++i) std::this_thread::sleep_for(50ms);
    return geometry(window) == area;
  }
  QImage picture(int n) { return e2e::WaitForPicture(dir.path("korbalind0" + std::to_string(n) + ".bmp")); }
  void end() {
    x.keys({"ctrl+c"});
    EXPECT_EQ(program->waitExit(10s).value_or(-1), 0);
  }
};

const QRect kLaptop(0, 0, 1280, 800);
const QRect kBeamer(1280, 0, 1920, 1080);

}  // namespace

TEST(ScreensEndToEnd, TheScreensAreListedAndAMissingOneIsNamed) {
  if (!e2e::RequireTools({"Xvfb", "xrandr"})) return;
  TwoScreens screens;
  ASSERT_TRUE(screens.split());
  e2e::Process list({KORBALIND_EXECUTABLE, "--list-screens"}, screens.env());
  ASSERT_EQ(list.waitExit(10s).value_or(-1), 0);
  EXPECT_EQ(list.standardOutput(), "1 LAPTOP 1280x800+0+0 primary\n2 BEAMER 1920x1080+1280+0\n");

  for (const char* which : {"3", "0", "HDMI-9", "beamer", "-1"}) {
    e2e::Process wrong({KORBALIND_EXECUTABLE, "--screen", which}, screens.env());
    EXPECT_EQ(wrong.waitExit(10s).value_or(-1), 2) << which;
    const std::string err = wrong.standardError();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("LAPTOP"), std::string::npos) << err;
    EXPECT_NE(err.find("BEAMER"), std::string::npos) << err;
    EXPECT_EQ(screens.x.countWindows("korbalind", 0, 0ms), 0) << "no window";
  }
  e2e::Process noDisplay({KORBALIND_EXECUTABLE, "--list-screens"}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  EXPECT_EQ(noDisplay.waitExit(10s).value_or(-1), 1);
}

TEST(ScreensEndToEnd, TheChosenScreenIsFilledByNumberOrName) {
  if (!e2e::RequireTools({"Xvfb", "xdotool", "xrandr"})) return;
  struct Case {
    std::vector<std::string> args;
    QSize picture;
  };
  const Case cases[] = {
      {{"--screen", "2"}, {1920, 1080}},
      {{"--screen", "BEAMER"}, {1920, 1080}},
      {{"--screen=1"}, {1280, 800}},
      {{"--screen", "2", "--scale", "2"}, {960, 540}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "") + (c.args.size() > 2 ? " --scale 2" : ""));
    TwoScreens screens;
    ASSERT_TRUE(screens.split());
    const unsigned window = screens.start(c.args);
    ASSERT_NE(window, 0u);
    const QRect area = c.picture.width() == 1280 ? kLaptop : kBeamer;
    EXPECT_TRUE(screens.covers(window, area)) << "the window is at " << screens.geometry(window).x();
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(screens.x.keys({"s"}), 0) << "a real key reaches the window there";
    EXPECT_EQ(screens.picture(1).size(), c.picture);
    // The Sun in the middle of that screen.
    EXPECT_EQ(screens.x.pixel(area.center().x(), area.center().y()), 0xFCFC48u);
    screens.end();
  }
}

TEST(ScreensEndToEnd, UnpluggedTheProjectorsPictureMovesToThePrimaryScreen) {
  if (!e2e::RequireTools({"Xvfb", "xdotool", "xrandr"})) return;
  TwoScreens screens;
  ASSERT_TRUE(screens.split());
  const unsigned window = screens.start({"--screen", "BEAMER"});
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(screens.covers(window, kBeamer));
  ASSERT_EQ(e2e::Run({"xrandr", "--delmonitor", "BEAMER"}, {screens.x.displayEnv()}), 0);
  EXPECT_TRUE(screens.covers(window, kLaptop)) << "the window is at " << screens.geometry(window).x();
  std::this_thread::sleep_for(300ms);
  const QImage before = screens.x.screenshot().copy(kLaptop);
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(before == screens.x.screenshot().copy(kLaptop)) << "the animation goes on";
  ASSERT_EQ(screens.x.keys({"s"}), 0);
  EXPECT_EQ(screens.picture(1).size(), QSize(1280, 800));
  // Plugged in again, the window stays where it is.
  ASSERT_EQ(e2e::Run({"xrandr", "--setmonitor", "BEAMER", "1920/510x1080/290+1280+0", "none"}, {screens.x.displayEnv()}),
            0);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(screens.geometry(window), kLaptop);
  screens.end();
}
