// Recording from the command line, with no display: the GIF holds the very
// pictures that "s" saved at the same ticks; bad values give one line and
// status 2 before any work; a full disk leaves no file.
#include "RecordingCheck.h"
#include "XSession.h"
#include "support/Giflib.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <thread>

using namespace std::chrono_literals;

namespace {

const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

struct Finished {
  int status;
  std::string err;
};

Finished Record(const std::vector<std::string>& args, const TempDir& dir, const std::string& limit = {}) {
  std::string command = limit.empty() ? "" : "ulimit -f " + limit + "; ";
  command += "exec '" KORBALIND_EXECUTABLE "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  e2e::Process program({"bash", "-c", command}, kNoDisplay, dir.path());
  const auto status = program.waitExit(120s);
  return {status.value_or(-1), program.standardError()};
}

}  // namespace

TEST(RecordingEndToEnd, TheGifHoldsThePicturesSavedAtTheSameTicks) {
  TempDir dir;
  // One key a tick: the large Earth, the shadow off and on, and "s" at the
  // 3rd, 5th and 9th tick, each saving the picture of the tick before.
  const Finished run = Record({"--record", "lesson.gif", "--ticks", "40", "--size", "640x480", "--keys", "gzszsxxxs"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const giflib::File file = giflib::Decode(giflib::ReadBytes(dir.path("lesson.gif")));
  ASSERT_TRUE(file.ok) << file.error;
  EXPECT_EQ(file.width, 640);
  EXPECT_EQ(file.height, 480);
  EXPECT_EQ(file.frames.size(), 21u) << "the first picture and every second of 40 ticks";
  // The first frame, which slide programs show as the GIF's preview, is the
  // lesson's first picture: the Sun in the middle, not a white page.
  const auto screens = giflib::Screens(file);
  const std::size_t middle = static_cast<std::size_t>(file.height / 2) * file.width + file.width / 2;
  EXPECT_NE(screens.front()[middle], 0xFFFFFFu);
  EXPECT_EQ(screens.front()[middle], screens.back()[middle]) << "the Sun's colour";
  // Frame j shows the picture after tick 2j.
  e2e::ExpectSavedPicturesInTheGif("lesson.gif", dir.path(),
                                   {{"korbalind01.bmp", 1}, {"korbalind02.bmp", 2}, {"korbalind03.bmp", 4}});
}

TEST(RecordingEndToEnd, BadValuesGiveOneLineAndStatusTwoAndLeaveNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--record", "x.gif"}, "--ticks"},
      {{"--record", "x.gif", "--ticks", "0"}, "--ticks"},
      {{"--record", "x.gif", "--ticks", "ten"}, "--ticks"},
      {{"--record", "x.gif", "--ticks", "5", "--size", "319x240"}, "--size"},
      {{"--record", "x.gif", "--ticks", "5", "--size", "7681x4320"}, "--size"},
      {{"--record", "x.gif", "--ticks", "5", "--size", "1280"}, "--size"},
      {{"--record", "x.gif", "--ticks", "5", "--size", "1281x720", "--scale", "2"}, "--scale 2"},
      {{"--record", "/proc/x.gif", "--ticks", "5"}, "Cannot create recording \"/proc/x.gif\""},
      // Before any work: not even the options file's line comes.
      {{"--record", "/proc/x.gif", "--ticks", "5", "no-such-options.txt"}, "Cannot create recording"},
      {{"--record", "missing/x.gif", "--ticks", "5"}, "Cannot create recording"},
      {{"--ticks", "5"}, "--record"},
      {{"--record", "x.gif", "--ticks", "5", "--keys", "xa"}, "--keys cannot hold \"a\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TempDir dir;
    const Finished run = Record(c.args, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(dir.entries().empty());
  }
}

TEST(RecordingEndToEnd, AFullDiskLeavesNoFile) {
  TempDir dir;
  // 64 KiB at most, far less than the recording needs.
  const Finished run = Record({"--record", "big.gif", "--ticks", "400", "--size", "1280x720", "--keys", "g"}, dir, "64");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("Cannot create recording \"big.gif\""), std::string::npos) << run.err;
  EXPECT_TRUE(dir.entries().empty()) << "no file, not even a temporary one";
}

// The live recording in a real window with real keys: in single steps, "a",
// steps and "s", and "a" again; every saved picture is one of the GIF's.
TEST(RecordingEndToEnd, ALiveRecordingHoldsThePicturesSavedMeanwhile) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  TempDir dir;
  e2e::XServer x(1024, 768);
  ASSERT_TRUE(x.ok());
  e2e::Process program({KORBALIND_EXECUTABLE}, {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, dir.path());
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(x.keys({"g", "e", "a", "x", "s", "x", "x", "s", "x", "s", "a"}, 150), 0);
  const QImage last = e2e::WaitForPicture(dir.path("korbalind03.bmp"));
  ASSERT_FALSE(last.isNull());
  for (int i = 0; i < 100 && dir.entries().size() < 4; ++i) std::this_thread::sleep_for(50ms);
  x.keys({"ctrl+c"});
  EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
  e2e::ExpectSavedPicturesInTheGif("korbalind01.gif", dir.path(),
                                   {{"korbalind01.bmp", {}}, {"korbalind02.bmp", {}}, {"korbalind03.bmp", {}}});
}

// On a terminal a long recording shows a bar that fills; elsewhere nothing.
TEST(RecordingEndToEnd, ALongRecordingShowsItsProgressOnATerminal) {
  if (!e2e::RequireTools({"script"})) return;
  TempDir dir;
  const std::string command = "'" KORBALIND_EXECUTABLE "' --record bar.gif --ticks 2000 --size 640x480";
  e2e::Process terminal({"script", "-qec", command, "/dev/null"}, kNoDisplay, dir.path());
  EXPECT_EQ(terminal.waitExit(60s).value_or(-1), 0);
  const std::string shown = terminal.standardOutput();  // the terminal's output, standard error among it
  EXPECT_NE(shown.find("[" + std::string(40, '#') + "] 100 %"), std::string::npos) << shown;
  EXPECT_NE(shown.find("]  50 %"), std::string::npos) << shown;
  const Finished plain = Record({"--record", "plain.gif", "--ticks", "2000", "--size", "640x480"}, dir);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "") << "no bar when standard error is no terminal";
}

// Ctrl+C stops a long recording from the command line and leaves no file.
TEST(RecordingEndToEnd, AnInterruptedRecordingLeavesNoFile) {
  TempDir dir;
  e2e::Process program({KORBALIND_EXECUTABLE, "--record", "long.gif", "--ticks", "100000000", "--size", "1920x1080"},
                       kNoDisplay, dir.path());
  std::this_thread::sleep_for(1500ms);
  program.signal(SIGINT);
  EXPECT_EQ(program.waitExit(30s).value_or(-1), 1);
  EXPECT_NE(program.standardError().find("interrupted; no recording was written"), std::string::npos)
      << program.standardError();
  EXPECT_TRUE(dir.entries().empty()) << "no file, not even a temporary one";
}

// Every way the program ends finishes a running recording: SIGTERM (a
// session's end), Ctrl+C and closing the window.
TEST(RecordingEndToEnd, EveryWayOfEndingFinishesTheRecording) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  struct Way {
    const char* name;
    void (*end)(e2e::XServer& x, unsigned window, e2e::Process& program);
  };
  const Way ways[] = {
      {"SIGTERM", [](e2e::XServer&, unsigned, e2e::Process& program) { program.signal(SIGTERM); }},
      {"Ctrl+C", [](e2e::XServer& x, unsigned, e2e::Process&) { x.keys({"ctrl+c"}); }},
      {"closing the window", [](e2e::XServer& x, unsigned window, e2e::Process&) { x.closeWindow(window); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    TempDir dir;
    e2e::XServer x(1024, 768);
    ASSERT_TRUE(x.ok());
    e2e::Process program({KORBALIND_EXECUTABLE}, {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, dir.path());
    const unsigned window = x.findWindow("korbalind", 10s);
    ASSERT_NE(window, 0u);
    ASSERT_EQ(x.keys({"a"}), 0);
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(dir.entries().size() <= 2) << "at most the name held and the file being written";
    way.end(x, window, program);
    EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
    ASSERT_EQ(dir.entries(), std::vector<std::string>{"korbalind01.gif"}) << "the GIF in place, nothing beside it";
    const giflib::File file = giflib::Decode(giflib::ReadBytes(dir.path("korbalind01.gif")));
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_GT(file.frames.size(), 10u) << "about 45 frames a second";
  }
}

// A window that changes size while it is recorded: the GIF keeps its size,
// and its last frame is the new picture whole, the Sun once in the middle
// and nothing of the old picture beside it.
TEST(RecordingEndToEnd, ARecordingGoesOnWholeWhenTheWindowChangesSize) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  struct Case {
    const char* what;
    int fromWidth, fromHeight, toWidth, toHeight;
  };
  const Case cases[] = {{"smaller", 1024, 768, 640, 480}, {"larger", 640, 480, 1024, 768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    e2e::XServer x(1024, 768);
    ASSERT_TRUE(x.ok());
    e2e::Process program({KORBALIND_EXECUTABLE}, {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, dir.path());
    const unsigned window = x.findWindow("korbalind", 10s);
    ASSERT_NE(window, 0u);
    const auto resize = [&](int width, int height) {
      ASSERT_EQ(e2e::Run({"xdotool", "windowsize", std::to_string(window), std::to_string(width), std::to_string(height)},
                         {x.displayEnv()}),
                0);
      std::this_thread::sleep_for(600ms);
    };
    if (c.fromWidth != 1024) resize(c.fromWidth, c.fromHeight);
    ASSERT_EQ(x.keys({"e", "a", "x", "x"}, 150), 0);
    resize(c.toWidth, c.toHeight);
    ASSERT_EQ(x.keys({"x", "x", "a"}, 150), 0);
    for (int i = 0; i < 100 && dir.entries() != std::vector<std::string>{"korbalind01.gif"}; ++i) std::this_thread::sleep_for(50ms);
    x.keys({"ctrl+c"});
    EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);

    const giflib::File file = giflib::Decode(giflib::ReadBytes(dir.path("korbalind01.gif")));
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.width, c.fromWidth);
    EXPECT_EQ(file.height, c.fromHeight);
    const auto screens = giflib::Screens(file);
    const std::vector<std::uint32_t>& first = screens.front();
    const std::vector<std::uint32_t>& last = screens.back();
    const auto at = [&](const std::vector<std::uint32_t>& screen, int px, int py) {
      return screen[static_cast<std::size_t>(py) * file.width + px];
    };
    const std::uint32_t sun = at(first, file.width / 2, file.height / 2);
    int left = file.width, right = -1, top = file.height, bottom = -1;
    for (int py = 0; py < file.height; ++py) {
      for (int px = 0; px < file.width; ++px) {
        if (at(last, px, py) != sun) continue;
        left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
      }
    }
    EXPECT_NEAR((left + right) / 2.0, file.width / 2.0, 3) << "the Sun once, in the middle";
    EXPECT_NEAR((top + bottom) / 2.0, file.height / 2.0, 3);
    EXPECT_LT(right - left, 80);
    // A smaller window lies in the middle on white: nothing of the old
    // picture is left around it.
    const int marginX = std::max(c.fromWidth - c.toWidth, 0) / 2, marginY = std::max(c.fromHeight - c.toHeight, 0) / 2;
    for (int py = 0; py < file.height; ++py) {
      for (int px = 0; px < file.width; ++px) {
        if (px >= marginX && px < file.width - marginX && py >= marginY && py < file.height - marginY) continue;
        ASSERT_EQ(at(last, px, py), 0xFFFFFFu) << px << "," << py;
      }
    }
  }
}
