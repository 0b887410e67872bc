// The start and step procedures and the command keys, driven tick by tick
// through the real window.
#include "support/ProgramFixture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

using namespace Simulation;

namespace {
// The arrows reach the program as control codes; kLeft shares 13 with the Enter character, which
// is why Enter has a test of its own.
constexpr char kLeft = 13, kRight = 14, kEsc = 27;
}

class CommandsTest : public ProgramTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests below can rely on an
  // active window and a first tick that starts the program.
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(Activate()) << "the offscreen window did not become active";
  }
};

// Built on ProgramTest rather than CommandsTest, because the latter would activate the window
// before the body runs.
TEST_F(ProgramTest, NothingHappensUntilTheWindowIsActive) {
  Tick(3);
  EXPECT_FALSE(FensterGraf::Started);
  EXPECT_FALSE(S().SetupDone);
  EXPECT_EQ(CountColor(window().canvas(), canvas::kWhite), window().canvas().width() * window().canvas().height());
  EXPECT_EQ(window().windowTitle(), "prog") << "the title is kept up to date meanwhile";
}

TEST_F(CommandsTest, TheFirstActiveTickStartsAndDrawsAtOnce) {
  Tick();
  EXPECT_TRUE(FensterGraf::Started);
  EXPECT_TRUE(S().SetupDone);
  // The clock starts at 182.625 and the first tick already takes one step of 0.1; four more ticks
  // give 183.125.
  EXPECT_NEAR(S().ModelTime, 182.725, 1e-12);
  EXPECT_NEAR(S().ElapsedTime, 0.1, 1e-12);
  EXPECT_EQ(window().canvas().pixel(S().SunX, S().SunY), KernGraf::ColorTable[KernGraf::ColorYellow]);
  Tick(4);
  EXPECT_NEAR(S().ModelTime, 183.125, 1e-12) << "one step per tick";
}

TEST_F(CommandsTest, CommandKeysChangeTheState) {
  Tick();
  // The left arrow halves the step and the right one doubles it: 0.1 becomes 0.05, then two
  // presses make 0.2. Each tick takes one key from the queue, so a test needs as many ticks as it
  // queued keys.
  Queue(std::string(1, kLeft));
  Tick();
  EXPECT_DOUBLE_EQ(S().TimeStep, 0.05);
  Queue(std::string(2, kRight));
  Tick(2);
  EXPECT_DOUBLE_EQ(S().TimeStep, 0.2);
  Queue("-");
  Tick();
  EXPECT_EQ(S().TimeDirection, -1);
  const double model = S().ModelTime;
  Queue("0");
  Tick();
  // The order within a tick matters here: the key is handled first, then the clock steps. The
  // elapsed time is therefore 0 - 0.2 and not 0, while the model time just moves on by the same
  // step.
  EXPECT_DOUBLE_EQ(S().ElapsedTime, -0.2) << "zeroed, then this tick's step";
  EXPECT_DOUBLE_EQ(S().ModelTime, model - 0.2) << "model time goes on";
  Queue("r");
  Tick();
  EXPECT_TRUE(S().Synodic);
  Queue("z");
  Tick();
  EXPECT_FALSE(S().ShadowOn);
  Queue("e");
  Tick();
  EXPECT_TRUE(S().SingleStep);
  Queue("E");
  Tick();
  EXPECT_TRUE(S().SingleStep) << "upper case is no command";
}

TEST_F(CommandsTest, EnterDoesNotSlowTheClock) {
  Tick();
  // Enter's character code equals kLeft. Sent through OnKeyPressed, it has to arrive as 23, or it
  // would halve the step to 0.05.
  int enter = 13;
  FensterGraf::OnKeyPressed(enter);
  Tick();
  EXPECT_DOUBLE_EQ(S().TimeStep, 0.1);
  EXPECT_EQ(S().LastKey, 23);
}

TEST_F(CommandsTest, TheStepStaysBetweenItsLimitsHoweverLongAnArrowIsHeld) {
  struct Case {
    char first, second;  // 1,100 presses of each, in this order
    double afterFirst, afterSecond;
  };
  const Case cases[] = {
      {kRight, kLeft, 51.2, 0.1 / 1024},
      {kLeft, kRight, 0.1 / 1024, 51.2},
  };
  for (const Case& c : cases) {
    // Esc puts the step back to 0.1; without it the second case would begin at 0.1 / 1024, where
    // the first one ends.
    Queue(std::string(1, kEsc));
    Tick();
    ASSERT_DOUBLE_EQ(S().TimeStep, 0.1);
    // The limits lie 9 doublings above 0.1 (51.2) and 10 halvings below it. Unlimited, 1,100
    // doublings would overflow a double and 1,100 halvings would end at zero, and the clock would
    // be lost with the step.
    Queue(std::string(1100, c.first));
    Tick(1100);
    EXPECT_DOUBLE_EQ(S().TimeStep, c.afterFirst);
    // One press back from the end is one step, however many came before.
    Queue(std::string(1, c.second));
    Tick();
    // Presses beyond a limit must not be remembered: one press back gives 51.2 / 2 = 25.6, or 2 x
    // 0.1 / 1024 = 0.1 / 512.
    EXPECT_DOUBLE_EQ(S().TimeStep, c.first == kRight ? 25.6 : 0.1 / 512);
    Queue(std::string(1100, c.second));
    Tick(1100);
    EXPECT_DOUBLE_EQ(S().TimeStep, c.afterSecond);
    EXPECT_TRUE(std::isfinite(S().ModelTime));
    EXPECT_TRUE(std::isfinite(S().ElapsedTime));
  }
}

TEST_F(CommandsTest, TheFifthSlowerPressGivesAThirtySecondOfTheStep) {
  Tick();
  Queue(std::string(5, kLeft));
  Tick(5);
  EXPECT_DOUBLE_EQ(S().TimeStep, 0.003125);
}

TEST_F(CommandsTest, PauseDrawsOnceMoreThenHoldsUntilAnyKey) {
  Tick();
  Queue("p");
  Tick();
  EXPECT_TRUE(S().Paused);
  // The first tick led to 182.725 and the tick of "p" to 182.825, since the pause takes hold only
  // after that tick's step.
  const double held = S().ModelTime;
  EXPECT_NEAR(held, 182.825, 1e-12) << "the pause key's own tick still steps";
  Tick(5);
  EXPECT_DOUBLE_EQ(S().ModelTime, held);
  Queue("z");
  Tick();
  EXPECT_FALSE(S().Paused);
  EXPECT_TRUE(S().ShadowOn) << "the key that ends the pause is no command";
  EXPECT_NEAR(S().ModelTime, held + 0.1, 1e-12) << "continuous mode steps in the same tick";
}

TEST_F(CommandsTest, EscDuringAPauseOnlyEndsItASecondEscRestarts) {
  Tick();
  Queue("p");
  Tick(3);
  Queue(std::string(1, kEsc));
  Tick();
  EXPECT_FALSE(S().Paused);
  // Going on from 182.825 gives 182.925, whereas a restart would have given 182.725; the
  // comparison tells the two apart.
  EXPECT_GT(S().ModelTime, 182.825);
  Queue(std::string(1, kEsc));
  Tick();
  EXPECT_NEAR(S().ModelTime, 182.725, 1e-12) << "restarted, first picture drawn";
}

TEST_F(CommandsTest, EscRestartsInContinuousModeKeepingTheOptions) {
  Tick();
  // Six keys for the six ticks below: backwards, synodic view, large Earth, shadow off, half the
  // step, single steps. The restart must undo only the last two and the clock.
  Queue(std::string("-rgz") + kLeft + "e");
  Tick(6);
  ASSERT_TRUE(S().SingleStep);
  Queue(std::string(1, kEsc));
  Tick();
  EXPECT_FALSE(S().SingleStep);
  EXPECT_DOUBLE_EQ(S().TimeStep, 0.1);
  // The restart goes back to 182.625 and draws its first picture one full step of 0.1 in the kept
  // direction, so backwards it shows 182.525.
  EXPECT_NEAR(S().ModelTime, 182.525, 1e-12) << "time still runs backwards";
  EXPECT_NEAR(S().ElapsedTime, -0.1, 1e-12);
  EXPECT_EQ(S().TimeDirection, -1);
  EXPECT_TRUE(S().Synodic);
  EXPECT_TRUE(S().LargeEarth);
  EXPECT_FALSE(S().ShadowOn);
  EXPECT_FALSE(S().Aborted);
}

TEST_F(CommandsTest, SingleStepAdvancesOneStepPerKeyOfAnyKind) {
  Tick();
  Queue("e");
  Tick();
  const double at = S().ModelTime;
  Tick(5);
  EXPECT_DOUBLE_EQ(S().ModelTime, at) << "no key, no step";
  // The two ticks after the key's own must add nothing, so three ticks still make one step. "E"
  // below is no command, yet it counts as a key and steps too.
  Queue("x");
  Tick(3);
  EXPECT_NEAR(S().ModelTime, at + 0.1, 1e-12);
  Queue("E");
  Tick(3);
  EXPECT_NEAR(S().ModelTime, at + 0.2, 1e-12);
  EXPECT_TRUE(S().SingleStep);
  Queue("e");
  Tick(3);
  EXPECT_FALSE(S().SingleStep);
  // Counted from the start of the test: 0.1 for "x", 0.1 for "E", then three ticks of 0.1 once "e"
  // has brought back continuous mode.
  EXPECT_NEAR(S().ModelTime, at + 0.5, 1e-12) << "the \"e\" tick and two continuous ones";
}

TEST_F(CommandsTest, EarthSizeTwiceReturnsAndLeavesNoRemnant) {
  Tick();
  const canvas::DeviceColor blue = KernGraf::ColorTable[KernGraf::ColorLightBlue];
  Queue("g");
  Tick();
  EXPECT_TRUE(S().LargeEarth);
  EXPECT_EQ(S().EarthRadius, 25);
  // The observer stands on the Earth's rim, so its polar radius has to follow each change of the
  // Earth's size.
  EXPECT_NEAR(S().ObserverPolar.Radius, S().EarthRadiusWorld, 1e-15) << "the mark moved to the new rim";
  Queue("g");
  Tick();
  EXPECT_FALSE(S().LargeEarth);
  EXPECT_EQ(S().EarthRadius, 5);
  const KernGraf::Point earth = {Kern2Graf::WorldToScreenX(S().EarthPos.X), Kern2Graf::WorldToScreenY(S().EarthPos.Y)};
  // On a disc of radius 5 the sum of both distances from the centre stays near 7, so a limit of 10
  // leaves out the small Earth, while remains of the rim at radius 25 would be counted.
  int farBlue = 0;
  const canvas::Canvas& canvas = window().canvas();
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.pixel(x, y) == blue && std::abs(x - earth.x) + std::abs(y - earth.y) > 10) ++farBlue;
  EXPECT_EQ(farBlue, 0) << "nothing of the large Earth is left";
}

TEST_F(CommandsTest, PicturesAreNumberedAndTheCounterSurvivesARestart) {
  TempDir dir;
  const QString previous = QDir::currentPath();
  // Pictures go to the current folder, which belongs to the whole process; it is set back before
  // the results are checked, so that later tests do not run in a folder that is gone.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
  Tick();
  Queue("s");
  Tick();
  Queue(std::string(1, kEsc));
  Tick();
  Queue("s");
  Tick();
  QDir::setCurrent(previous);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog01.bmp", "prog02.bmp"}));
  const QImage saved(QString::fromStdString(dir.path("prog01.bmp")));
  EXPECT_EQ(saved.width(), KernGraf::MaxX() + 1);
  EXPECT_EQ(saved.height(), KernGraf::MaxY() + 1);
  EXPECT_EQ(S().PictureCounter, 2);
  // The name stands on the window for a moment, below the status lines, in
  // no picture: the canvas holds none of it.
  const QLabel* notice = window().Notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(), "saved: prog02.bmp");
  // The status lines start at text row kStatusRow, one row for each entry of StatusOnScreen, and
  // the notice takes the pixel row right after them.
  EXPECT_EQ(notice->y(), (kStatusRow + static_cast<int>(S().StatusOnScreen.size())) * KernGraf::CharHeight);
  // Kept from before the redraw, which draws into the same canvas. Had the notice been drawn into
  // the canvas, the fresh picture would differ from this copy.
  const canvas::Image shown = window().canvas().image().copy();
  RedrawCurrentPicture();
  EXPECT_TRUE(window().canvas().image() == shown);
}

// Numbers are padded to at least two digits and never cut, so 100 does not fall back onto an
// earlier name.
TEST(PictureNames, TwoDigitsThenAllDigits) {
  EXPECT_EQ(PictureFileName("korbalind", 1), "korbalind01.bmp");
  EXPECT_EQ(PictureFileName("Prog", 12), "Prog12.bmp");
  EXPECT_EQ(PictureFileName("Prog", 99), "Prog99.bmp");
  EXPECT_EQ(PictureFileName("Prog", 100), "Prog100.bmp");
}

TEST_F(CommandsTest, AFailedSaveEndsTheTickButKeepsTheCount) {
  TempDir dir;
  Tick();
  // The folders in this path do not exist, so the picture cannot be written.
  S().PictureBaseName = dir.path("missing/dir/prog");
  const double before = S().ModelTime;
  Queue("s");
  // StepSimulation is called directly, so the exception is caught here. The counter moves on
  // before the file is written: it stands at 1 after the failure, and the next picture becomes
  // prog02.bmp.
  EXPECT_THROW(StepSimulation(), std::runtime_error);
  EXPECT_DOUBLE_EQ(S().ModelTime, before) << "the clock step of that tick is skipped";
  EXPECT_EQ(S().PictureCounter, 1);
  S().PictureBaseName = dir.path("prog");
  Queue("s");
  Tick();
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"prog02.bmp"}) << "the next one tries the next name";
}

TEST_F(CommandsTest, EscWhileTheWindowIsInactiveRestartsOnceItIsActiveAgain) {
  Tick(20);
  QWidget box;  // a message box that has taken the keyboard, say
  box.show();
  box.activateWindow();
  // Focus changes arrive as events, so they are processed until the main window has lost the
  // keyboard; the limit of 50 rounds keeps a platform that never reports it from hanging the test.
  for (int i = 0; i < 50 && FensterGraf::MainWindowActive(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_FALSE(FensterGraf::MainWindowActive());
  Queue(std::string(1, kEsc));
  Tick();
  // While the window is inactive, Esc only marks the run as aborted; the restart itself waits for
  // the first active tick, which clears the mark again.
  EXPECT_TRUE(S().Aborted);
  const double stopped = S().ModelTime;
  Tick(3);
  EXPECT_DOUBLE_EQ(S().ModelTime, stopped) << "nothing runs while the window is away";
  ASSERT_TRUE(Activate());
  Tick();
  EXPECT_FALSE(S().Aborted);
  EXPECT_NEAR(S().ModelTime, 182.725, 1e-12) << "restarted, first picture drawn";
  Tick(2);
  EXPECT_NEAR(S().ModelTime, 182.925, 1e-12) << "and running";
}

TEST_F(CommandsTest, PicturesSkipTakenNamesSoNoEarlierPictureIsReplaced) {
  TempDir dir;
  std::ofstream(dir.path("prog01.bmp")) << "a picture of an earlier lesson";
  // A folder of that name blocks a number as a file does. The two presses pass 01 and 03 and save
  // 02 and 04, which leaves the counter at 4.
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(dir.path("prog03.bmp"))));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
  Tick();
  Queue("ss");
  Tick(2);
  EXPECT_EQ(S().PictureCounter, 4);
  // A second run in the same folder counts from 1 again and passes them all.
  S().PictureCounter = 0;
  Queue("s");
  Tick();
  QDir::setCurrent(previous);
  EXPECT_EQ(S().PictureCounter, 5);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog01.bmp", "prog02.bmp", "prog03.bmp", "prog04.bmp", "prog05.bmp"}));
  std::ifstream first(dir.path("prog01.bmp"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "a picture of an earlier lesson");
  EXPECT_FALSE(QImage(QString::fromStdString(dir.path("prog04.bmp"))).isNull());
}

// A number is taken when its picture or its CSV stands: a new picture does
// not land beside an earlier lesson's numbers.  The page of keys names the
// next picture and its folder.
TEST_F(CommandsTest, ANumberIsTakenWhenEitherNameStandsAndThePageOfKeysNamesTheNext) {
  TempDir dir;
  std::ofstream(dir.path("prog01.csv")) << "an earlier lesson's numbers";
  std::ofstream(dir.path("prog02.bmp")) << "an earlier lesson's picture";
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
  Tick();
  // Taken before "s" is pressed, since the page names the picture still to come: 01 is held by a
  // CSV and 02 by a picture, so it must say 03.
  const std::vector<std::string> page = HelpPageLines();
  Queue("s");
  Tick();
  QDir::setCurrent(previous);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog01.csv", "prog02.bmp", "prog03.bmp"}));
  const auto says = [&page](const std::string& words) {
    return std::find(page.begin(), page.end(), words) != page.end();
  };
  EXPECT_TRUE(says("\"s\" saves the next picture as prog03.bmp in")) << ::testing::PrintToString(page);
  // The temporary folder may be reached through a symbolic link, and the current folder may then
  // be reported by its resolved path, so either spelling counts.
  EXPECT_TRUE(says("  " + QDir(QString::fromStdString(dir.path())).canonicalPath().toStdString()) ||
              says("  " + dir.path()))
      << ::testing::PrintToString(page);
}

TEST_F(CommandsTest, TheHelpPageHoldsTheClockAndTheKeyThatTakesItAwayIsNoCommand) {
  const std::string dismissingKeys[] = {std::string(1, kRight), "z", std::string(1, kEsc), "\x01", "h", "s"};
  for (const std::string& key : dismissingKeys) {
    SCOPED_TRACE("dismissed by code " + std::to_string(static_cast<unsigned char>(key[0])));
    Tick(3);
    const double at = S().ModelTime;
    // Where "h" is the key that dismisses, F1 opens the page, so both ways of opening it are
    // covered in one loop.
    Queue(key == "h" ? "\x01" : "h");  // F1 gives code 1
    Tick();
    EXPECT_TRUE(S().HelpShown);
    EXPECT_TRUE(FensterGraf::TextPageShown);
    EXPECT_NE(window().canvas().pixel(S().SunX, S().SunY), KernGraf::ColorTable[KernGraf::ColorYellow])
        << "the page covers the animation";
    Tick(5);
    EXPECT_DOUBLE_EQ(S().ModelTime, at) << "the clock waits while the page is shown";
    Queue(key);
    Tick();
    EXPECT_FALSE(FensterGraf::TextPageShown);
    EXPECT_FALSE(S().HelpShown);
    // Each line here would catch one dismissing key acting as a command: the right arrow would
    // make the step 0.2, "z" would switch the shadow off, and "s" would count a picture.
    EXPECT_DOUBLE_EQ(S().TimeStep, 0.1);
    EXPECT_TRUE(S().ShadowOn);
    EXPECT_EQ(S().PictureCounter, 0);
    // The tick that takes the page away also steps, as continuous mode does after a pause; an Esc
    // taken as a restart would show 182.725 instead.
    EXPECT_NEAR(S().ModelTime, at + 0.1, 1e-12) << "the animation goes on where it was";
    EXPECT_TRUE(ShowsTheLastStepAlone(window().canvas()));
  }
}

TEST_F(CommandsTest, AClickTakesTheHelpPageAwayAndSingleStepsStayHeld) {
  Tick();
  Queue("eh");
  Tick(2);
  ASSERT_TRUE(FensterGraf::TextPageShown);
  const double at = S().ModelTime;
  // A click closes the page but is no key, so in single steps the clock must not move even over
  // three ticks.
  FensterGraf::OnMouseDown();
  Tick(3);
  EXPECT_FALSE(S().HelpShown);
  EXPECT_DOUBLE_EQ(S().ModelTime, at) << "single steps wait for a key as before";
  Queue("x");
  Tick();
  EXPECT_NEAR(S().ModelTime, at + 0.1, 1e-12);
  EXPECT_TRUE(ShowsTheLastStepAlone(window().canvas()));
}

// "n": a quick run to a few days before the next transit, then single
// steps at the step there was; backwards, to the one before.
TEST_F(CommandsTest, NRunsToTheNextTransitAndHoldsItInSingleSteps) {
  Tick();
  // Four keys: large Earth, two doublings from 0.1 to 0.4, then the run. The step of 0.4 has to
  // come back once the run is over.
  Queue(std::string("g") + std::string(2, kRight) + "n");
  Tick(4);  // the tick of "n" draws the run's first picture
  int pictures = 1;
  for (; pictures < 500 && S().JumpPicturesLeft > 0; ++pictures) Tick();
  EXPECT_LE(pictures, 120) << "about a second and a half at the animation's pace";
  EXPECT_GE(pictures, 60) << "visibly, not in one jump";
  EXPECT_TRUE(S().SingleStep);
  EXPECT_DOUBLE_EQ(S().TimeStep, 0.4) << "the step it had";
  const double entry = NextTransitStart(S().ModelTime, 1);
  EXPECT_GE(entry - S().ModelTime, 3) << "a few days before the centre enters";
  EXPECT_LE(entry - S().ModelTime, 15);
  EXPECT_TRUE(S().Crossings.empty()) << "the observer's first crossing still to come";
  EXPECT_FALSE(CentreInShadow(S().ModelTime));
  const double firstStop = S().ModelTime;
  Queue("x");
  Tick();
  EXPECT_NEAR(S().ModelTime, firstStop + 0.4, 1e-9) << "single steps as before";

  // Again: past this transit to the next, recording its contacts on the way.
  Queue("n");
  // JumpPicturesLeft is still 0 until the first tick has handled "n", so that tick is made without
  // looking at it.
  for (int i = 0; i < 500 && (i == 0 || S().JumpPicturesLeft > 0); ++i) Tick();
  // Consecutive transits lie about one synodic period apart; the 2 days allow for the two stops
  // not falling at the same distance before their transits.
  EXPECT_NEAR(S().ModelTime - firstStop, SynodicPeriod, 2);
  ASSERT_EQ(Transits().size(), 1u);
  EXPECT_TRUE(Transits().front().complete());

  // Backwards: to before the transit that came before the start.
  Queue(std::string(1, kEsc) + "-n");
  Tick(3);
  ASSERT_GT(S().JumpPicturesLeft, 0);
  for (int i = 0; i < 500 && S().JumpPicturesLeft > 0; ++i) Tick();
  EXPECT_LT(S().ModelTime, StartTime);
  const double exit = NextTransitStart(S().ModelTime, -1);
  EXPECT_GE(S().ModelTime - exit, 3) << "time runs backwards: the centre meets the shadow where it leaves it";
  EXPECT_FALSE(CentreInShadow(S().ModelTime));
  // Just before the exit in forward time the centre is still in the shadow, which shows that
  // NextTransitStart with -1 returns the exit and not the entry.
  EXPECT_TRUE(CentreInShadow(exit - 0.01));
}

// The page of keys in single steps: when it goes, the present moment is
// drawn again at once; a key typed behind F1 or repeated by a key held down
// does not take it away; the page clears the screen to its last column.
TEST_F(CommandsTest, TheHelpPageInSingleStepsGivesThePictureBackAtOnce) {
  window().resize(1024, 768);  // the first help line runs past the last column
  QApplication::processEvents();
  Tick();
  Queue("ex");
  Tick(2);
  const double at = S().ModelTime;
  // The key behind "h" was typed before the page could be seen, so it must be dropped when the
  // page opens; otherwise the next tick would dismiss the page unread.
  Queue("hx");  // "x" typed behind "h" before the tick
  Tick(3);
  ASSERT_TRUE(FensterGraf::TextPageShown);
  // The last argument marks the event as an automatic repeat, as sent while a key is held down;
  // only a new press may close the page.
  QKeyEvent repeated(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h", true);
  QApplication::sendEvent(&window(), &repeated);
  Tick(2);
  EXPECT_TRUE(FensterGraf::TextPageShown) << "a repeated key leaves the page";
  for (int y = 0; y <= KernGraf::MaxY(); ++y)
    ASSERT_EQ(window().canvas().pixel(KernGraf::MaxX(), y), canvas::kWhite) << "the last column, row " << y;
  int key = 'x';
  FensterGraf::OnKeyPressed(key);
  Tick();
  EXPECT_FALSE(FensterGraf::TextPageShown);
  EXPECT_DOUBLE_EQ(S().ModelTime, at) << "single steps stay held";
  EXPECT_EQ(window().canvas().pixel(S().SunX, S().SunY), KernGraf::ColorTable[KernGraf::ColorYellow]);
  const canvas::Image shown = window().canvas().image().copy();
  RedrawCurrentPicture();
  EXPECT_TRUE(window().canvas().image() == shown) << "the moment as it was, not a white screen";
}

// A window whose size changes while running is fitted at once: the same
// moment, clock, view, settings and contacts, drawn for the new size, with
// nothing of the old picture left.
TEST_F(CommandsTest, AWindowThatChangesSizeShowsTheSameMomentFittedToIt) {
  Tick();
  // Three doublings make the step 0.8, which the loop below must still find after every resize.
  // The run stops before the transit, and single steps then lead into the shadow so that there are
  // contacts to lose.
  Queue(std::string("gr") + std::string(3, kRight) + "n");
  Tick(6);
  for (int i = 0; i < 200 && S().JumpPicturesLeft > 0; ++i) Tick();
  ASSERT_TRUE(S().SingleStep);
  while (!CentreInShadow(S().ModelTime)) {
    Queue("x");
    Tick();
  }
  const double model = S().ModelTime, shown = S().ElapsedTime;
  const std::size_t crossings = S().Crossings.size();
  ASSERT_GT(crossings, 0u);
  struct Size {
    int width, height;
  };
  // The last two change the height alone, as a projector of the same width:
  // lower, then higher again.
  for (const Size size : {Size{1300, 1100}, Size{500, 400}, Size{960, 1080}, Size{960, 700}, Size{960, 1080}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    window().resize(size.width, size.height);
    QApplication::processEvents();
    Tick(3);  // single steps: no key, no step, but the new size is drawn at once
    EXPECT_EQ(KernGraf::MaxX(), size.width - 1);
    EXPECT_EQ(S().SunX, Kern2Graf::WorldToScreenX(0));
    // For a width of 1300 the middle is 649.5, between two pixels, so half a pixel is allowed.
    EXPECT_NEAR(S().SunX, (size.width - 1) / 2.0, 0.5) << "the Sun in the middle of the new size";
    EXPECT_NEAR(S().SunY, (size.height - 1) / 2.0, 0.5);
    EXPECT_DOUBLE_EQ(S().ModelTime, model);
    EXPECT_DOUBLE_EQ(S().ElapsedTime, shown);
    EXPECT_TRUE(S().Synodic && S().LargeEarth && S().SingleStep && S().TimeStep == 0.8);
    EXPECT_EQ(S().Crossings.size(), crossings) << "the contacts are kept";
    const canvas::Image before = window().canvas().image().copy();
    RedrawCurrentPicture();
    EXPECT_TRUE(window().canvas().image() == before) << "the present moment alone, as drawn afresh";
  }
}

TEST_F(CommandsTest, TheAnimationGoesOnWhenTheWindowOrTheScreenChangesSize) {
  Tick(3);
  window().resize(500, 400);
  QApplication::processEvents();
  Tick(5);
  EXPECT_EQ(KernGraf::MaxX(), 499);
  window().resize(1300, 1100);
  QApplication::processEvents();
  Tick(5);
  EXPECT_EQ(KernGraf::MaxY(), 1099);
  // 3 + 5 + 5 = 13 ticks since the start at 182.625; a tick spent only on refitting would leave
  // the clock one step behind.
  EXPECT_NEAR(S().ModelTime, 182.625 + 13 * 0.1, 1e-9) << "a picture on every tick";

  // A larger screen: the window covers it, and the picture is fitted to it.
  window().OnScreenChanged(QRect(0, 0, 1600, 1200));
  QApplication::processEvents();
  EXPECT_EQ(window().geometry(), QRect(0, 0, 1600, 1200));
  EXPECT_EQ(KernGraf::ScreenWidth, 1600);
  // Paints a black bar beyond the former 1300 x 1100 picture, so that a refit clearing just the
  // old area would leave it standing at (1520, 1120).
  KernGraf::SetFill(255, KernGraf::ColorBlack, KernGraf::ColorBlack);
  KernGraf::FillBar(1500, 1100, 50, 50);
  Tick();
  EXPECT_EQ(window().canvas().pixel(1520, 1120), canvas::kWhite) << "the refit cleared the new part too";
  EXPECT_EQ(S().SunX, 800) << "the picture is fitted to the new client area";
}
