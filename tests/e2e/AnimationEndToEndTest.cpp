// The animation end to end: the real program in Xvfb with an options file,
// real key presses, and the saved pictures read back and checked against the
// model's formulas for the model time that the keys produced.
#include "ModelCheck.h"
#include "XSession.h"
#include "kernel/KernGraf.h"
#include "simulation/Simulation.h"
#include "support/TempDir.h"
#include "window/FensterGraf.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <sys/stat.h>

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::CountColor;
using e2e::Expected;
using e2e::View;
using e2e::WaitForPicture;
using e2e::kHeight;
using e2e::kWidth;
using canvas::DeviceColor;

namespace {

struct Program {
  Program(int width = kWidth, int height = kHeight) : x(width, height) {}
  e2e::XServer x;
  TempDir dir;
  std::optional<e2e::Process> process;

  bool start(const std::vector<std::string>& args, const std::string& workingDir = {},
             const std::string& scaleFactor = "QT_SCALE_FACTOR") {
    if (!x.ok()) return false;
    std::vector<std::string> argv = {KORBALIND_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    process.emplace(argv, std::vector<std::string>{x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", scaleFactor},
                    workingDir.empty() ? dir.path() : workingDir);
    if (x.findWindow("korbalind", 10s) == 0) return false;
    std::this_thread::sleep_for(300ms);  // let the animation run a little
    return true;
  }
  std::string picture(int n) const { return dir.path(Simulation::PictureFileName("korbalind", n)); }
  // Ctrl+C ends the program, with status 0.
  void end() {
    x.keys({"ctrl+c"});
    EXPECT_EQ(process->waitExit(10s).value_or(-1), 0);
  }
};

}  // namespace

TEST(AnimationEndToEnd, KeysDriveTheClockAndTheViewAndPicturesShowTheModel) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  Program program;
  const std::string options = program.dir.path("options.txt");
  std::ofstream(options, std::ios::binary) << "n\r\nj\r\nj\r\n+\r\n";  // sidereal, large Earth, shadow, forwards
  ASSERT_TRUE(program.start({options}));

  // Single-step mode from an unknown moment on: from then on every key is
  // exactly one step.
  ASSERT_EQ(program.x.keys({"e", "s", "Right", "s", "minus", "Left", "s", "r", "s", "g", "z", "s", "0", "s", "p",
                            "x", "s"}),
            0);
  std::vector<QImage> pictures;
  for (int n = 1; n <= 7; ++n) {
    pictures.push_back(WaitForPicture(program.picture(n)));
    ASSERT_FALSE(pictures.back().isNull()) << "picture " << n << " missing";
    EXPECT_EQ(pictures.back().size(), QSize(kWidth, kHeight)) << n;
  }

  // The first picture's moment, then the keys replayed on the clock.
  Expected expected;
  const auto timeLine = [&](int n, double elapsed) { return expected.timeLineShows(pictures[n - 1], elapsed); };
  const std::vector<Clock> candidates = e2e::FirstPictureClocks(expected, pictures[0], timeLine);
  ASSERT_EQ(candidates.size(), 1u) << "the first picture fits no single model time";
  e2e::CheckKeyTour(expected, pictures, candidates[0], timeLine);

  // Esc restarts in the continuous mode; the options and the counter stay.
  ASSERT_EQ(program.x.keys({"Escape"}), 0);
  std::this_thread::sleep_for(400ms);
  ASSERT_EQ(program.x.keys({"e", "s"}), 0);
  const QImage restarted = WaitForPicture(program.picture(8));
  ASSERT_FALSE(restarted.isNull()) << "the counter goes on after a restart";
  Clock again;
  again.direction = -1;
  bool found = false;
  for (int k = 1; k < 40000 && !found; ++k) {
    again.tick();
    found = expected.bodiesMatch(restarted, again.model, {true, false, false}) &&
            expected.timeLineShows(restarted, again.elapsed);
  }
  EXPECT_TRUE(found) << "no backwards model time from the restart fits";
  EXPECT_EQ(CountColor(restarted, expected.color(KernGraf::ColorLightGray)), 0)
      << "the restart cleared the old shadow, and the shadow stays off";

  program.end();
}

TEST(AnimationEndToEnd, HostileOptionsPathAndAFailedSaveDoNotStopTheAnimation) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  Program program;
  const std::string pipe = program.dir.path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Pictures go into a folder that is gone once the program runs: no save
  // can succeed there, not even for root.
  const std::string gone = program.dir.path("gone");
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(gone)));
  ASSERT_TRUE(program.start({pipe}, gone)) << "a pipe without a writer must not hold up the start";
  ASSERT_TRUE(QDir().rmdir(QString::fromStdString(gone)));

  ASSERT_EQ(program.x.keys({"s"}), 0);
  ASSERT_EQ(program.x.countWindows("korbalind", 2, 10s), 2) << "the failure is shown in a message box";
  EXPECT_TRUE(program.x.changesWithin(300ms)) << "the animation goes on behind the box";

  ASSERT_EQ(program.x.keys({"Return"}), 0);  // closes the box
  ASSERT_EQ(program.x.countWindows("korbalind", 1, 10s), 1) << "Return closed the box";
  for (const std::string& name : program.dir.entries()) {
    EXPECT_EQ(name.find("korbalind"), std::string::npos) << name << ": no partial or temporary files";
  }

  // Esc at once after a failed save: the box takes the keyboard, and the
  // restart comes as soon as the window has it back.
  ASSERT_EQ(program.x.keys({"s", "Escape"}, 0), 0);
  ASSERT_EQ(program.x.countWindows("korbalind", 2, 10s), 2);
  ASSERT_EQ(program.x.keys({"Return"}), 0);
  ASSERT_EQ(program.x.countWindows("korbalind", 1, 10s), 1);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(program.x.changesWithin(300ms)) << "the animation runs again";
  program.end();
}

TEST(AnimationEndToEnd, ASecondRunInTheSameFolderKeepsTheFirstRunsPictures) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  Program program;
  QByteArray first;
  for (int run = 1; run <= 2; ++run) {
    ASSERT_TRUE(program.start({})) << "run " << run;
    ASSERT_EQ(program.x.keys({"s"}), 0);
    ASSERT_FALSE(WaitForPicture(program.picture(run)).isNull()) << "run " << run;
    program.x.keys({"ctrl+c"});
    ASSERT_EQ(program.process->waitExit(10s).value_or(-1), 0);
    QFile picture(QString::fromStdString(program.picture(1)));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    if (run == 1) first = picture.readAll();
    else EXPECT_EQ(picture.readAll(), first) << "the first run's picture is untouched";
  }
  EXPECT_EQ(program.dir.entries(), (std::vector<std::string>{"korbalind01.bmp", "korbalind02.bmp"}));
}

TEST(AnimationEndToEnd, TheHelpPageComesWithF1AndHAndAnyKeyTakesItAway) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  Program program;
  ASSERT_TRUE(program.start({}));
  const DeviceColor yellow = Expected().color(KernGraf::ColorYellow);
  const auto sunShows = [&](const QImage& screen) { return Expected::at(screen, kWidth / 2, kHeight / 2) == yellow; };
  const auto pageShows = [&](const QImage& screen) {
    return !sunShows(screen) && CountColor(screen, Expected().color(KernGraf::ColorBlack)) > 500;
  };
  for (const char* key : {"F1", "h"}) {
    ASSERT_TRUE(sunShows(program.x.screenWhen(sunShows))) << key;
    ASSERT_EQ(program.x.keys({key}), 0);
    program.x.screenWhen(pageShows);
    const QImage page = program.x.stillScreen();  // drawn whole
    EXPECT_FALSE(sunShows(page)) << key << ": the page covers the animation";
    EXPECT_GT(CountColor(page, Expected().color(KernGraf::ColorBlack)), 500) << key << ": the page's text";
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(page == program.x.screenshot()) << key << ": nothing moves while the page is shown";
    ASSERT_EQ(program.x.keys({key == std::string("h") ? "Right" : "z"}), 0);  // taken away, and no command
    EXPECT_TRUE(sunShows(program.x.screenWhen(sunShows))) << key << ": the animation is back";
  }
  // Neither dismissing key was applied: one step at a time and the shadow on.
  ASSERT_EQ(program.x.keys({"e", "s"}), 0);
  const QImage picture = WaitForPicture(program.picture(1));
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(CountColor(picture, Expected().color(KernGraf::ColorLightGray)), 0) << "\"z\" only took the page away";
  program.end();
}

TEST(AnimationEndToEnd, ScaledEveryPicturePixelIsABlockOnTheScreen) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  struct Case {
    int scale;        // --scale
    int screenScale;  // Qt's own scaling of the screen
  };
  for (const Case c : {Case{2, 1}, Case{3, 1}, Case{2, 2}}) {
    SCOPED_TRACE("--scale " + std::to_string(c.scale) + " on a screen scaled by " + std::to_string(c.screenScale));
    const int n = c.scale * c.screenScale;  // the two multiply
    Program program;
    ASSERT_TRUE(program.start({"--scale", std::to_string(c.scale)}, {}, "QT_SCALE_FACTOR=" + std::to_string(c.screenScale)));
    ASSERT_EQ(program.x.keys({"e"}), 0);  // single steps: the screen stands still
    const QImage screen = program.x.stillScreen();
    ASSERT_EQ(program.x.keys({"s"}), 0);  // saves what is on the screen, then steps
    const QImage picture = WaitForPicture(program.picture(1));
    ASSERT_EQ(picture.size(), QSize(kWidth / n, kHeight / n)) << "pictures keep the drawn size";
    EXPECT_EQ(e2e::PixelsNotShowing(screen, picture, n), 0) << "screen pixels that are not their picture pixel's";
    program.end();
  }
}

TEST(AnimationEndToEnd, AFloodOfKeysAndAResizedWindowKeepItResponsive) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  Program program;
  ASSERT_TRUE(program.start({}));
  // Single steps, then far more keys than the queue holds, typed at once.
  ASSERT_EQ(program.x.keys({"e"}), 0);
  ASSERT_EQ(program.x.keys(std::vector<std::string>(300, "x"), 0), 0);
  // A smaller window: the next picture has the window's new size.
  const unsigned window = program.x.findWindow("korbalind", 5s);
  ASSERT_EQ(e2e::Run({"xdotool", "windowsize", std::to_string(window), "800", "600"}, {program.x.displayEnv()}), 0);
  std::this_thread::sleep_for(3500ms);  // the queue is worked off, one key a tick
  ASSERT_EQ(program.x.keys({"s"}), 0);
  const QImage picture = WaitForPicture(program.picture(1));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(800, 600));
  program.end();
}

TEST(AnimationEndToEnd, AnArrowHeldDownKeepsTheStepWithinItsLimits) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  Program program;
  ASSERT_TRUE(program.start({}));
  const auto hold = [&](const char* key) {
    ASSERT_EQ(e2e::Run({"xdotool", "keydown", key}, {program.x.displayEnv()}), 0);
    std::this_thread::sleep_for(3s);  // the server repeats the key
    ASSERT_EQ(e2e::Run({"xdotool", "keyup", key}, {program.x.displayEnv()}), 0);
  };
  Expected expected;
  hold("Right");
  // Single steps; "0" then shows one step from zero: the step itself.
  ASSERT_EQ(program.x.keys({"e", "0", "s"}), 0);
  const QImage fastest = WaitForPicture(program.picture(1));
  ASSERT_FALSE(fastest.isNull());
  EXPECT_TRUE(expected.timeLineShows(fastest, 51.2)) << "the step stops at 51.2 days";
  hold("Left");
  // Ten presses from the smallest step are back at 0.1 days.
  std::vector<std::string> keys(10, "Right");
  keys.insert(keys.end(), {"0", "s"});
  ASSERT_EQ(program.x.keys(keys), 0);
  const QImage revived = WaitForPicture(program.picture(2));
  ASSERT_FALSE(revived.isNull());
  EXPECT_TRUE(expected.timeLineShows(revived, 0.1)) << "the step stops at 0.1 / 1024 days";
  program.end();
}

TEST(AnimationEndToEnd, TheContactPageMeasuresTheSunsDistanceAndIsSavedAsCsv) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  Program program;
  ASSERT_TRUE(program.start({}));
  // The large Earth, 0.8 days a step, "n" to a few days before the first
  // transit (a run of about a second and a half), then 40 single steps over
  // it, and the page of contacts saved with its CSV.
  ASSERT_EQ(program.x.keys({"g", "Right", "Right", "Right", "n"}), 0);
  std::this_thread::sleep_for(3s);
  ASSERT_EQ(program.x.keys(std::vector<std::string>(40, "x")), 0);
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(program.x.keys({"c"}), 0);
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(program.x.keys({"s"}), 0);
  const QImage page = WaitForPicture(program.picture(1));
  ASSERT_FALSE(page.isNull());
  int ink = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) ink += (page.pixel(x, y) & 0xFFFFFF) == 0;
  EXPECT_GT(ink, 5000) << "the picture is the page of contacts";
  QFile csv(QString::fromStdString(program.dir.path(Simulation::PictureFileName("korbalind", 1, "csv"))));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << "the CSV beside the picture";
  const QStringList lines = QString::fromLatin1(csv.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3) << "a header and the observer's crossings of both lines";
  EXPECT_EQ(lines[0], "transit,line,centre_t_d,observer_t_d,delta_t_d,baseline_au,distance_au,period_d");
  QStringList kinds;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList fields = lines[i].split(',');
    ASSERT_EQ(fields.size(), 8) << lines[i].toStdString();
    EXPECT_EQ(fields[0], "1") << lines[i].toStdString();
    kinds << fields[1];
    EXPECT_NEAR(fields[6].toDouble(), 1.0, 0.015) << lines[i].toStdString();
  }
  EXPECT_TRUE(kinds.contains("in") && kinds.contains("out"));
  program.end();
}

TEST(AnimationEndToEnd, ATallScreenShowsTheWholeLargeEarth) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  Program program(960, 1080);
  ASSERT_TRUE(program.start({}));
  // The synodic view holds the Earth to the right of the Sun, where a
  // mapping by the height put half of the large Earth off the screen.
  ASSERT_EQ(program.x.keys({"r", "g", "e", "x", "s"}), 0);
  const QImage picture = WaitForPicture(program.picture(1));
  ASSERT_FALSE(picture.isNull());
  ASSERT_EQ(picture.size(), QSize(960, 1080));
  const Expected palette;
  int earth = 0, right = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (Expected::at(picture, x, y) != palette.color(KernGraf::ColorLightBlue)) continue;
      ++earth;
      right = std::max(right, x);
    }
  }
  EXPECT_GT(earth, 1500) << "a whole disc of radius 25, less the mark and the lines";
  EXPECT_LT(right, 959) << "the Earth ends before the screen's edge";
  EXPECT_EQ(Expected::at(picture, 479, 539), palette.color(KernGraf::ColorYellow)) << "the Sun in the middle";
  program.end();
}
