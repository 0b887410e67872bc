// The real program in a real X server: the full-screen window, its title,
// and the ways the program ends.
#include "XSession.h"
#include "support/TempDir.h"
#include "window/FensterGraf.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Running {
  e2e::XServer x{kWidth, kHeight};
  std::optional<e2e::Process> program;
  unsigned window = 0;

  bool start(const std::vector<std::string>& args = {}) {
    if (!x.ok()) return false;
    std::vector<std::string> argv = {KORBALIND_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    program.emplace(argv, std::vector<std::string>{x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    window = x.findWindow("korbalind", 10s);
    return window != 0;
  }
};

}  // namespace

TEST(ProgramWithoutDisplay, SaysSoInOneLineAndExitsWithOne) {
  e2e::Process program({KORBALIND_EXECUTABLE}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  const auto status = program.waitExit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 1);
  const std::string err = program.standardError();
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("display"), std::string::npos) << err;
}

TEST(ProgramWithoutDisplay, AnUnreachableDisplayIsReportedTheSameWay) {
  e2e::Process program({KORBALIND_EXECUTABLE}, {"DISPLAY=:999", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  const auto status = program.waitExit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 1) << "no abort, no core dump";
  const std::string err = program.standardError();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(ProgramWindow, CoversTheScreenAndClosingItEndsTheProgram) {
  if (!e2e::RequireTools({"Xvfb"})) return;
  Running run;
  ASSERT_TRUE(run.start()) << "no window named korbalind appeared";
  int x, y, w, h;
  ASSERT_TRUE(run.x.geometry(run.window, x, y, w, h));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  run.x.closeWindow(run.window);
  const auto status = run.program->waitExit(10s);
  ASSERT_TRUE(status.has_value()) << "still running after the close request";
  EXPECT_EQ(*status, 0);
}

TEST(ProgramWindow, CtrlCAndSignalsEndTheProgramCleanly) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  {
    Running run;
    ASSERT_TRUE(run.start());
    EXPECT_EQ(run.x.keys({"ctrl+c"}), 0);
    const auto status = run.program->waitExit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
  }
  for (int sig : {SIGINT, SIGTERM}) {
    Running run;
    ASSERT_TRUE(run.start());
    run.program->signal(sig);
    const auto status = run.program->waitExit(10s);
    ASSERT_TRUE(status.has_value()) << sig;
    EXPECT_EQ(*status, 0) << sig;
  }
}

TEST(ProgramWindow, ACoveredWindowShowsItsPictureAgain) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  Running run;
  ASSERT_TRUE(run.start());
  ASSERT_EQ(run.x.keys({"e"}), 0);  // single steps: the picture stands still
  const QImage before = run.x.stillScreen();
  run.x.coverBriefly(100, 50, 700, 500);
  EXPECT_TRUE(before == run.x.screenWhen([&](const QImage& screen) { return screen == before; }))
      << "the uncovered part shows the picture again";
  run.x.keys({"ctrl+c"});
  EXPECT_EQ(run.program->waitExit(10s).value_or(-1), 0);
}

TEST(ProgramWindow, ADisplayThatGoesAwayEndsItWithOneLineAndStatusOne) {
  if (!e2e::RequireTools({"Xvfb"})) return;
  Running run;
  ASSERT_TRUE(run.start());
  std::this_thread::sleep_for(300ms);
  run.x.kill();
  const auto status = run.program->waitExit(10s);
  ASSERT_TRUE(status.has_value()) << "it neither ended nor crashed in time";
  EXPECT_EQ(*status, 1) << "a clean exit with status 1, not a crash";
  const std::string said = run.program->standardError();
  EXPECT_NE(said.find("korbalind: the connection to the display was lost\n"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// The box that says a picture could not be saved, under a real window
// manager: it must show its text on its own light background, not a black
// or empty body.
TEST(ProgramWindow, TheBoxOfAFailedSaveIsDrawnUnderAWindowManager) {
  if (!e2e::RequireTools({"Xvfb", "xdotool", "openbox"})) return;
  e2e::XServer x(1920, 1080);
  ASSERT_TRUE(x.ok());
  e2e::Process manager({"openbox", "--sm-disable"}, {x.displayEnv()});
  std::this_thread::sleep_for(500ms);
  // Nothing can be created in /proc, whoever runs the program.
  e2e::Process program({KORBALIND_EXECUTABLE}, {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, "/proc");
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  ASSERT_EQ(x.keys({"e", "s"}, 200), 0);
  ASSERT_EQ(x.countWindows("korbalind", 2, 10s), 2) << "the box appears beside the window";
  unsigned box = 0;
  int bx = 0, by = 0, bw = 0, bh = 0;
  for (unsigned window : x.mappedWindows("korbalind")) {
    int wx, wy, ww, wh;
    if (x.geometry(window, wx, wy, ww, wh) && ww < 1920) box = window, bx = wx, by = wy, bw = ww, bh = wh;
  }
  ASSERT_NE(box, 0u);
  std::this_thread::sleep_for(700ms);  // time to paint
  const QImage body = x.screenshot().copy(bx, by, bw, bh);
  int black = 0, light = 0, dark = 0;
  for (int y = 0; y < body.height(); ++y) {
    for (int xx = 0; xx < body.width(); ++xx) {
      const int grey = qGray(body.pixel(xx, y));
      black += body.pixel(xx, y) == qRgb(0, 0, 0);
      light += grey > 200;
      dark += grey < 100;
    }
  }
  const int all = bw * bh;
  EXPECT_LT(black, all / 10) << "a black body: " << black << " of " << all;
  EXPECT_GT(light, all / 2) << "the box's background";
  EXPECT_GT(dark, 50) << "its text";
  x.keys({"Return"});
  EXPECT_EQ(x.countWindows("korbalind", 1, 5s), 1) << "Enter closes the box";
  x.keys({"ctrl+c"});
  EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
  manager.signal(SIGTERM);
  manager.waitExit(5s);
}

// "s" names the saved picture for a moment on the screen, below the status
// lines, over the picture, and then the picture stands as it was.
TEST(ProgramWindow, TheSavedPicturesNameStandsOnTheScreenForAMoment) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  e2e::XServer x(kWidth, kHeight);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  e2e::Process program({KORBALIND_EXECUTABLE}, {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, dir.path());
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  ASSERT_EQ(x.keys({"z", "e", "s"}, 200), 0);  // the shadow off, whose lines cross the status lines
  ASSERT_FALSE(e2e::WaitForPicture(dir.path("korbalind01.bmp")).isNull());
  std::this_thread::sleep_for(500ms);
  const QImage shown = x.screenshot();
  std::this_thread::sleep_for(std::chrono::milliseconds(FensterGraf::kNoticeMilliseconds));
  const QImage after = x.screenshot();
  // Where the two differ: the name, and nothing else.
  int left = kWidth, right = -1, top = kHeight, bottom = -1, dark = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int xx = 0; xx < kWidth; ++xx) {
      if (shown.pixel(xx, y) == after.pixel(xx, y)) continue;
      left = std::min(left, xx), right = std::max(right, xx), top = std::min(top, y), bottom = std::max(bottom, y);
      dark += qGray(shown.pixel(xx, y)) < 100;
    }
  }
  ASSERT_GE(right, 0) << "nothing stood on the screen for a moment";
  EXPECT_GT(dark, 50) << "the name's letters";
  EXPECT_LT(right - left, 400);
  EXPECT_LT(bottom - top, 40) << "one line";
  EXPECT_GT(top, 10 * 14) << "below the heading, the time line and the status line";
  x.keys({"ctrl+c"});
  EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
}
