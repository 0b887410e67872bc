// One picture: where the Sun, the bodies and the shadow are drawn, the texts,
// and the erase pass that leaves no trace of the previous picture.
#include "support/LanguageScope.h"
#include "support/SimulationFixture.h"

#include <cmath>
#include <map>
#include <numbers>

using namespace Simulation;
using KernGraf::Point;
using canvas::DeviceColor;

namespace {

// The text as the kernel draws it, left-aligned with its bottom at `bottom`,
// in a fresh canvas; compared cell for cell with `canvas`.
::testing::AssertionResult TextIs(const canvas::Canvas& canvas, int left, int bottom, const std::string& text,
                                  const canvas::FontSpec& font, canvas::DeviceColor color) {
  canvas::Canvas reference(canvas.width(), canvas.height());
  reference.font = font;
  reference.fontColor = color;
  const canvas::TextSize size = reference.textExtent(text);
  reference.textOut(left, bottom - size.height, text);
  for (int y = bottom - size.height; y < bottom; ++y) {
    for (int x = left; x < left + size.width; ++x) {
      if (canvas.pixel(x, y) != reference.pixel(x, y)) {
        return ::testing::AssertionFailure() << "\"" << text << "\" differs at " << x << "," << y;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

Point Between(const Point& a, const Point& b, double f) {
  return {static_cast<int>(std::lround(a.x + f * (b.x - a.x))), static_cast<int>(std::lround(a.y + f * (b.y - a.y)))};
}

}  // namespace

class SceneTest : public SimulationTest {
 protected:
  const canvas::FontSpec kLineFont{"Courier", 16, false};
  const canvas::FontSpec kBoldLineFont{"Courier", 16, true};
  int LineHeight() { return canvas().textExtent("T").height; }
};

TEST_F(SceneTest, FirstPictureShowsTheSunTheBodiesAndTheShadow) {
  State.LargeEarth = true;
  Start();
  ClockStep();
  using namespace KernGraf;
  EXPECT_EQ(At(512, 384), Color(ColorYellow)) << "the Sun in the middle";
  int yellow = 0;
  for (int y = 384 - 40; y < 384 + 40; ++y) {
    for (int x = 512 - 40; x < 512 + 40; ++x) {
      if (At(x, y) != Color(ColorYellow)) continue;
      ++yellow;
      EXPECT_TRUE(x >= 512 - 20 && x < 512 + 20 && y >= 384 - 20 && y < 384 + 20) << x << "," << y;
    }
  }
  EXPECT_GT(yellow, 1000) << "a disc of radius 20, less what the lines cross";

  const Point earth = ScreenOf(State.EarthPos), mark = ScreenOf(State.ObserverPos);
  EXPECT_EQ(At(earth.x, earth.y), Color(ColorLightRed)) << "the Earth's centre dot";
  EXPECT_EQ(At(earth.x - 12, earth.y + 3), Color(ColorLightBlue)) << "the large Earth";
  EXPECT_EQ(At(mark.x, mark.y), Color(ColorLightRed)) << "the observer mark";

  const Point venus = ScreenOf(State.VenusPos);
  EXPECT_EQ(At(venus.x, venus.y), Color(ColorBlack));
  EXPECT_EQ(At(venus.x + 3, venus.y - 2), Color(ColorBlack)) << "Venus's disc";

  // The grey triangle beyond Venus, away from the Sun.
  const Point beyond = Between({512, 384}, venus, 1.3);
  EXPECT_EQ(At(beyond.x, beyond.y), Color(ColorLightGray));
  const Point before = Between({512, 384}, venus, 0.7);
  EXPECT_EQ(At(before.x, before.y), canvas::kWhite) << "no shadow between the Sun and Venus";
  ASSERT_EQ(g_waits, std::vector<int>{10}) << "each picture ends with the 10 ms wait";
}

TEST_F(SceneTest, ShadowLinesRunFromTheSunsRimThroughVenus) {
  Start();
  State.ModelTime = 1461.0 / 13 - State.TimeStep;  // Venus at azimuth 0, right of the Sun
  ClockStep();
  ASSERT_NEAR(std::remainder(State.VenusPolar.Azimuth, 2 * std::numbers::pi), 0, 1e-9);
  using namespace KernGraf;
  EXPECT_EQ(At(512, 384 - 20), Color(ColorBlack)) << "A: the top of the Sun's rim";
  EXPECT_EQ(At(512, 384 + 20), Color(ColorBlack)) << "B: the bottom of the Sun's rim";
  const Point venus = ScreenOf(State.VenusPos);
  // Beyond Venus, the line from A runs below the axis and the one from B above.
  const int x = venus.x + 60;
  bool below = false, above = false;
  for (int y = venus.y + 1; y < venus.y + 40; ++y) below |= At(x, y) == Color(ColorBlack);
  for (int y = venus.y - 40; y < venus.y; ++y) above |= At(x, y) == Color(ColorBlack);
  EXPECT_TRUE(below);
  EXPECT_TRUE(above);
  EXPECT_EQ(At(x, venus.y), Color(ColorLightGray));
}

TEST_F(SceneTest, TextsStandInTheirPlacesAndColours) {
  Start();
  ClockStep();
  using namespace KernGraf;
  SetFont("Courier", 12, 0);
  const int h = LineHeight();
  EXPECT_TRUE(TextIs(canvas(), 0, 9 * h, " t =    0.1 d", kLineFont, Color(ColorBlue)));
  // At 1024 pixels the help lines do not fit as two: each is broken in the
  // middle of its items, a key's name never cut.
  const char* const helpLines[] = {" \"r\": sideric/synodic, \"z\": shadow on/off, \"->\": quicker,",
                                   " \"<-\": slower, \"e\": single step on/off, \"0\": t=0,",
                                   " \"-\": direction of time, \"g\": Earth large/small,",
                                   " \"s\": saving a picture, \"Strg-C\": program termination"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(TextIs(canvas(), 0, MaxY() - 2 - (3 - i) * h, helpLines[i], kLineFont, Color(HelpLineColour()))) << i;
  }
  SetFont("Courier", 12, 1);
  EXPECT_TRUE(TextIs(canvas(), 0, 7 * LineHeight(), " sideric representation", kBoldLineFont, Color(ColorBlack)));
  SetFont("Courier", 16, 1);
  const int titleWidth = canvas().textExtent("Korbalind").width;
  EXPECT_TRUE(TextIs(canvas(), 511 - titleWidth / 2, LineHeight(), "Korbalind", {"Courier", 21, true},
                     Color(ColorBlack)));
  EXPECT_EQ(TextAlignH, 0) << "alignment put back to left";
  EXPECT_EQ(TextAlignV, 0);
}

// WCAG 2's relative luminance of a device colour.
double Luminance(DeviceColor c) {
  const auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(canvas::RedOf(c)) + 0.7152 * linear(canvas::GreenOf(c)) + 0.0722 * linear(canvas::BlueOf(c));
}

// The texts of the first picture, their pixels read where they stand (the
// rows of the heading, the time line and the status line, and of the help
// lines, left of the bodies; the shadow, which reaches down there, off):
// every colour there stands out from the white by 4.5:1 at least, as WCAG
// asks of text.
TEST_F(SceneTest, EveryTextStandsOutFromTheWhiteByFourAndAHalfToOne) {
  State.ShadowOn = false;
  Start();
  ClockStep();
  using namespace KernGraf;
  SetFont("Courier", 12, 0);
  const int h = LineHeight();
  std::map<DeviceColor, int> colours;
  const auto read = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < MaxX() / 3; ++x) ++colours[canvas().pixel(x, y)];
  };
  read(0, 10 * h);                      // the title, the view mode, the time line
  read(MaxY() - 4 * h - 2, MaxY() - 2);  // the help lines
  colours.erase(canvas::kWhite);
  ASSERT_GE(colours.size(), 3u) << "black, the time line's blue and the help lines' red";
  for (const auto& [colour, count] : colours) {
    const double ratio = 1.05 / (Luminance(colour) + 0.05);
    EXPECT_GE(ratio, 4.5) << std::hex << colour << std::dec << " on " << count << " pixels";
  }
}

// Where the other keys are found: at the right of the view-mode line, the
// long hint where it fits beside it, else the short one.
TEST_F(SceneTest, TheKeysHintStandsAtTheRightOfTheViewModeLine) {
  Start();
  ClockStep();
  KernGraf::SetFont("Courier", 12, 0);
  const std::string hint = "\"h\": all keys, \"c\": contact times ";
  const int width = canvas().textExtent(hint).width;
  EXPECT_TRUE(TextIs(canvas(), KernGraf::MaxX() - width, 7 * LineHeight(), hint, kLineFont, Color(KernGraf::ColorBlack)));
  canvas().setClientSize(400, 300);
  Start();
  ClockStep();
  const std::string shortHint = "\"h\": all keys ";
  EXPECT_TRUE(TextIs(canvas(), KernGraf::MaxX() - canvas().textExtent(shortHint).width, 7 * LineHeight(), shortHint,
                     kLineFont, Color(KernGraf::ColorBlack)));
}

// The status line says what differs from the start and the step; while
// nothing differs there is none, and the picture is as without it.
TEST_F(SceneTest, TheStatusLineSaysWhatDiffersFromTheStart) {
  State.ShadowOn = false;  // its lines would cross the words: the bodies are drawn over them
  Start();
  struct Case {
    const char* change;
    void (*apply)();
    const char* status;
  };
  const Case cases[] = {
      {"as started", [] {}, ""},
      {"single steps", [] { State.SingleStep = true; }, " single steps: any key, one step (\"e\": run), step 0.1 d"},
      {"and paused", [] { State.Paused = true; },
       " paused: any key goes on, single steps: any key, one step (\"e\": run), step 0.1 d"},
      {"running again", [] { State.Paused = false, State.SingleStep = false; }, ""},
      {"backwards", [] { State.TimeDirection = -1; }, " time runs backwards, step 0.1 d"},
      {"forwards, quicker", [] { State.TimeDirection = 1, State.TimeStep = 0.4; }, " step 0.4 d"},
      {"the finest step", [] { State.TimeStep = StartStep / 1024; }, " step 0.0000977 d"},
      {"the start's step again", [] { State.TimeStep = StartStep; }, ""},
      // The run's own steps are no step the keys set.
      {"running to the next transit", [] { State.JumpPicturesLeft = 5, State.TimeStep = 1.3147862; },
       " running to the next transit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    ClockStep();
    EXPECT_EQ(StatusLine(), c.status);
    KernGraf::SetFont("Courier", 12, 0);
    if (*c.status != '\0') {
      EXPECT_TRUE(TextIs(canvas(), 0, 10 * LineHeight(), c.status, kLineFont, Color(KernGraf::ColorBlack)));
      continue;
    }
    // Nothing of a status line stands, and a fresh picture is the same.
    const canvas::Image shown = canvas().image().copy();
    EvaluateModel(State.ModelTime - State.TimeDirection * State.TimeStep, State.Synodic);
    KernGraf::ClearScreen();
    ForgetTextsOnScreen();
    DrawScene(State.ModelTime);
    EXPECT_TRUE(canvas().image() == shown) << "the picture is as if there never was a status line";
  }
}

// What the options file gave stands under the time line for the first
// seconds, a piece a line, for a teacher who never sees standard error.
TEST_F(SceneTest, TheOptionsFilesWordsStandOnTheScreenAtFirst) {
  Start();
  State.StartMessage = "options from lesson.txt: small Earth; line 3 \"yes\" is not \"j\": shadow off";
  State.StartMessageUntil = KernGraf::Milliseconds() + 60000;
  for (int picture = 1; picture <= 4; ++picture) {
    SCOPED_TRACE(picture);
    if (picture == 4) State.StartMessageUntil = KernGraf::Milliseconds();  // its time is up
    ClockStep();
    KernGraf::SetFont("Courier", 12, 0);
    const bool shown = picture <= 3;
    EXPECT_EQ(TextIs(canvas(), 0, 10 * LineHeight(), " options from lesson.txt: small Earth", kLineFont,
                     Color(KernGraf::ColorBlack)),
              shown);
    EXPECT_EQ(TextIs(canvas(), 0, 11 * LineHeight(), " line 3 \"yes\" is not \"j\": shadow off", kLineFont,
                     Color(KernGraf::ColorBlack)),
              shown);
  }
  EXPECT_TRUE(State.StatusOnScreen.empty());
}

TEST_F(SceneTest, TimeLineRunsBackwardsAndShowsTheViewMode) {
  State.TimeDirection = -1;
  State.Synodic = true;
  Start();
  ClockStep();
  KernGraf::SetFont("Courier", 12, 0);
  EXPECT_TRUE(TextIs(canvas(), 0, 9 * LineHeight(), " t =   -0.1 d", kLineFont, Color(KernGraf::ColorBlue)));
  KernGraf::SetFont("Courier", 12, 1);
  EXPECT_TRUE(TextIs(canvas(), 0, 7 * LineHeight(), " synodic representation", kBoldLineFont,
                     Color(KernGraf::ColorBlack)));
}

TEST_F(SceneTest, EraseLeavesNoTraceOfEarlierPictures) {
  // Many steps in each representation with every body and the shadow shown
  // must give the same screen as one picture drawn on a cleared screen.
  for (bool synodic : {false, true}) {
    State.LargeEarth = true;
    State.Synodic = synodic;
    Start();
    State.TimeStep = 0.8;
    for (int i = 0; i < 299; ++i) ClockStep();
    const SimulationState previous = State;
    ClockStep();
    const canvas::Image animated = canvas().image().copy();

    Start();
    State = previous;  // the positions of the picture before the last
    ClockStep();
    EXPECT_TRUE(animated == canvas().image()) << (synodic ? "synodic" : "sidereal");
  }
}

TEST_F(SceneTest, SwitchingTheShadowOffTakesItAwayAtOnceAndOnBringsItBack) {
  Start();
  State.ModelTime = 1461.0 / 13 - State.TimeStep;  // Venus right of the Sun: the shadow on screen
  ClockStep();
  const DeviceColor grey = Color(KernGraf::ColorLightGray), black = Color(KernGraf::ColorBlack);
  ASSERT_GT(CountColor(canvas(), grey), 1000);
  const int blackWithShadow = CountColor(canvas(), black);
  State.ShadowOn = false;  // "z"
  ClockStep();
  EXPECT_EQ(CountColor(canvas(), grey), 0) << "no grey pixel is left";
  EXPECT_LT(CountColor(canvas(), black), blackWithShadow - 100) << "nor the black lines";
  ClockStep();
  EXPECT_EQ(CountColor(canvas(), grey), 0);
  State.ShadowOn = true;  // "z" again
  ClockStep();
  EXPECT_GT(CountColor(canvas(), grey), 1000);
}

TEST_F(SceneTest, AShorterTimeLineLeavesNothingOfALongerOne) {
  KernGraf::SetFont("Courier", 12, 0);
  const int h = LineHeight();
  for (const double longTime : {123456.7, -54321.0}) {
    Start();
    State.ElapsedTime = longTime;
    ClockStep();
    const int longWidth = canvas().textExtent(" t =" + KernGraf::FormatReal(longTime + 0.1, 4.1) + " d").width;
    State.ElapsedTime = 0;  // "0"
    ClockStep();
    // The band of the time line equals the short line alone on white.
    canvas::Canvas reference(canvas().width(), canvas().height());
    reference.font = kLineFont;
    reference.fontColor = Color(KernGraf::ColorBlue);
    const std::string shortLine = " t =    0.1 d";
    reference.textOut(0, 9 * h - reference.textExtent(shortLine).height, shortLine);
    int differing = 0;
    for (int y = 9 * h - reference.textExtent(shortLine).height; y < 9 * h; ++y)
      for (int x = 0; x < longWidth + 4; ++x) differing += At(x, y) != reference.pixel(x, y);
    EXPECT_EQ(differing, 0) << longTime;
  }
}

TEST_F(SceneTest, NoEraseMarkCutsIntoTheHeading) {
  // Venus above the Sun: its shadow runs up through the heading, and each
  // step moves it, so the previous picture's marks cross the heading.
  State.LargeEarth = true;
  Start();
  State.TimeStep = 0.8;
  State.ModelTime = 0.75 * 8 * 365.25 / 13 - 20 * State.TimeStep;
  for (int i = 0; i < 40; ++i) ClockStep();
  const canvas::Image animated = canvas().image().copy();
  // The same picture with no earlier one under it: erase marks only where
  // this picture draws anyway.
  const double t = State.ModelTime;
  EvaluateModel(t, State.Synodic);
  KernGraf::ClearScreen();
  DrawScene(t);
  KernGraf::SetFont("Courier", 12, 0);
  const int headingBottom = 7 * LineHeight() + 2;
  int differing = 0, shadowInHeading = 0;
  for (int y = 0; y < headingBottom; ++y) {
    for (int x = 0; x < canvas().width(); ++x) {
      differing += animated.pixel(x, y) != canvas().image().pixel(x, y);
      shadowInHeading += At(x, y) == Color(KernGraf::ColorLightGray);
    }
  }
  ASSERT_GT(shadowInHeading, 100) << "the moment chosen shows the shadow over the heading";
  EXPECT_EQ(differing, 0) << "pixels of the heading band that the previous pictures changed";
}

TEST_F(SceneTest, TheSmallEarthHasNoObserverMark) {
  Start();
  for (int i = 0; i < 5; ++i) ClockStep();
  const Point earth = ScreenOf(State.EarthPos);
  int red = 0;
  for (int dy = -8; dy <= 8; ++dy)
    for (int dx = -8; dx <= 8; ++dx) red += At(earth.x + dx, earth.y + dy) == Color(KernGraf::ColorLightRed);
  EXPECT_EQ(red, 0);
  EXPECT_EQ(At(earth.x, earth.y), Color(KernGraf::ColorLightBlue));
}

TEST_F(SceneTest, ThePictureInWordsTellsTheViewTheTimeAndThePageShown) {
  State.Synodic = true;
  Start();
  for (int step = 0; step < 3; ++step) ClockStep();
  const std::string scene = DescribePicture();
  EXPECT_TRUE(scene.starts_with("Korbalind: the Sun, Venus and the Earth seen from above")) << scene;
  EXPECT_TRUE(scene.ends_with(" Synodic view. Time: 0.3 days.")) << scene;
  State.Paused = true;
  EXPECT_TRUE(DescribePicture().ends_with(" Synodic view. Time: 0.3 days; the clock is held.")) << DescribePicture();
  State.Paused = false;
  State.Synodic = false;
  EXPECT_TRUE(DescribePicture().ends_with(" Sidereal view. Time: 0.3 days.")) << DescribePicture();
  State.HelpShown = true;
  EXPECT_EQ(DescribePicture(), "Korbalind: the page of keys. Any key goes back to the animation.");
  State.HelpShown = false;
  State.ContactTableShown = true;
  EXPECT_EQ(DescribePicture(), "Korbalind: the table of contacts. Any key goes back to the animation.");
  State.ContactTableShown = false;
  {
    LanguageScope german("de");
    EXPECT_TRUE(DescribePicture().ends_with(" Siderische Ansicht. Zeit: 0,3 Tage.")) << "the decimal sign: " << DescribePicture();
  }
}
