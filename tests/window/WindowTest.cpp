// The main window and the tick: start-up values, OnCreate, the title rule,
// the hooks, repainting from the canvas, and errors that escape a tick.
#include "support/WindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <stdexcept>

using namespace KernGraf;

// Checks how file names are derived from the executable's path, then exercises the main window
// that the fixture supplies. Most tests set global kernel state such as StatusText or the hooks,
// call OnTimer directly so that a tick happens at a known point, and read back the title, the step
// counter or the message box. One test leaves the ticks to the event loop instead. The last two
// draw through the kernel and compare the canvas with what the widget paints or keeps after a
// resize.
TEST(NameDerivation, BaseNameAndSiblingFiles) {
  struct Case {
    const char* path;
    const char* base;
    const char* text;
  };
  // Only the last dot of the last path component starts an extension: Prog.tar.gz gives Prog.tar.
  // A dot that opens the name starts none, so .hidden stays whole and gets .txt appended.
  const Case cases[] = {
      {"/opt/korbalind/korbalind", "korbalind", "/opt/korbalind/korbalind.txt"},
      {"/opt/a.b/prog.exe", "prog", "/opt/a.b/prog.txt"},
      {"/opt/a.b/prog", "prog", "/opt/a.b/prog.txt"},  // a dot in a directory name does not count
      {"/home/x/Prog.tar.gz", "Prog.tar", "/home/x/Prog.tar.txt"},
      {"/home/x/.hidden", ".hidden", "/home/x/.hidden.txt"},
      {"prog.ex", "prog", "prog.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::BaseNameWithoutExtension(c.path), c.base) << c.path;
    EXPECT_EQ(platform::WithExtension(c.path, "txt"), c.text) << c.path;
  }
}

TEST_F(WindowTest, StartUpValues) {
  KernGraf::StartUp();
  FensterGraf::StartUp();
  EXPECT_EQ(TextAlignH, 0);
  EXPECT_EQ(TextAlignV, 0);
  EXPECT_TRUE(ColorMode);
  EXPECT_EQ(FillColorValue, canvas::kWhite);
  EXPECT_EQ(FillBorderStyle, BorderStyle::Solid);
  EXPECT_EQ(BorderColor, 0);
  EXPECT_EQ(TextBackground, 0);
  EXPECT_EQ(ProgramName, "prog");
  EXPECT_TRUE(StatusText.empty());
  // Both hooks point at a real function that does nothing, so a tick can call StepHook without a
  // null check.
  EXPECT_EQ(StartHook, &NoOpHook);
  EXPECT_EQ(StepHook, &NoOpHook);
  EXPECT_FALSE(FensterGraf::Started);
  EXPECT_TRUE(FensterGraf::KeyBuffer.empty());
  EXPECT_FALSE(FensterGraf::TextPageShown);
  EXPECT_EQ(FensterGraf::DefaultTextFile, "/opt/a.b/prog.txt");
  EXPECT_EQ(FensterGraf::DefaultPictureFile, "/opt/a.b/prog.bmp");
  // These variables hold indexes into ColorTable, not colours. Until a palette is loaded they
  // share index 0.
  EXPECT_EQ(ColorWhite, 0);
  EXPECT_EQ(ColorYellow, 0);
}

TEST_F(WindowTest, OnCreateTakesSizesSurfaceTitleAndColours) {
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  EXPECT_EQ(ScreenWidth, screen.width());
  EXPECT_EQ(ScreenHeight, screen.height());
  EXPECT_EQ(DrawCanvas, &window().canvas());
  const canvas::TextSize t = window().canvas().textExtent("T");
  EXPECT_EQ(CharWidth, t.width);
  EXPECT_EQ(CharHeight, t.height);
  EXPECT_EQ(window().canvas().font, (canvas::FontSpec{"System", 13, false}));
  EXPECT_EQ(TextCursorX, CharWidth);
  EXPECT_EQ(TextCursorY, CharHeight);
  EXPECT_EQ(window().windowTitle(), "prog");
  // AttachCanvas loads the named colours while their indexes are still all 0, so the sixteen
  // writes land on entry 0 and the last one, ColorLightRed's (0, 128, 128), remains.
  EXPECT_EQ(ColorTable[0], canvas::MakeDeviceColor(0, 128, 128));
}

TEST_F(WindowTest, WindowIsFramelessFullScreenWithCrossHairAndFastTimer) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(window().geometry(), screen);
  EXPECT_TRUE(window().windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window().cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(window().Timer.interval(), 1);
  EXPECT_TRUE(window().Timer.isActive());
  EXPECT_EQ(window().Timer.timerType(), Qt::PreciseTimer);
  // The image component keeps its 1023 rows whatever the screen's height; FensterGraf::kImageRows
  // holds the same number for routing clicks.
  EXPECT_EQ(window().GrafikBMP->geometry(), QRect(0, 0, screen.width(), 1023));
  EXPECT_EQ(MaxX(), screen.width() - 1);
  EXPECT_EQ(MaxY(), screen.height() - 1);
}

TEST_F(WindowTest, TitleIsProgramNameWithStatusText) {
  window().OnTimer();
  EXPECT_EQ(window().windowTitle(), "prog");
  StatusText = "x";
  window().OnTimer();
  EXPECT_EQ(window().windowTitle(), "prog: x");
  ClearScreen();
  window().OnTimer();
  EXPECT_EQ(window().windowTitle(), "prog");
}

namespace {
// Shared by several tests, so each sets it to 0 before it counts.
int g_steps = 0;
void CountStep() { ++g_steps; }
void FailingStep() { throw std::runtime_error("Cannot create picture file \"x01.bmp\": Permission denied"); }
}  // namespace

TEST_F(WindowTest, EveryTickCallsTheStepHookOnlyIt) {
  g_steps = 0;
  StepHook = CountStep;
  // Both hooks raise the same counter, so a tick that also ran the start hook would push the total
  // past 3.
  StartHook = CountStep;  // the frame never calls the start hook itself
  for (int i = 0; i < 3; ++i) window().OnTimer();
  EXPECT_EQ(g_steps, 3);
}

TEST_F(WindowTest, TicksRunFromTheEventLoop) {
  g_steps = 0;
  StepHook = CountStep;
  QElapsedTimer waited;
  // The five-second limit turns a timer that never fires into a failed expectation instead of an
  // endless loop.
  waited.start();
  while (g_steps < 3 && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  // One processEvents call may deliver several ticks before the loop looks at the counter again,
  // so more than 3 is fine.
  EXPECT_GE(g_steps, 3);
}

TEST_F(WindowTest, AnErrorThatEscapesATickIsShownAndTheTimerGoesOn) {
  StepHook = FailingStep;
  window().OnTimer();
  QMessageBox* shown = nullptr;
  // OnTimer hands back no box, so it is looked for among the top-level widgets. It must not block:
  // a box with an event loop of its own would keep OnTimer from returning here.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) shown = box;
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->text().contains("x01.bmp"));
  EXPECT_TRUE(window().Timer.isActive());
  // The next tick runs while the box is still open, which shows that neither the error nor the box
  // stops the step hook.
  g_steps = 0;
  StepHook = CountStep;
  window().OnTimer();
  EXPECT_EQ(g_steps, 1);
  shown->close();
}

TEST_F(WindowTest, WindowRepaintsFromItsPicture) {
  LoadStandardPalette();
  SetFill(255, ColorYellow, ColorYellow);
  FillBar(10, 10, 40, 30);
  window().ShowChanges();
  // What the widget paints, as if it had been covered and shown again.
  const QImage painted = window().grab(QRect(0, 0, 100, 100)).toImage().convertToFormat(QImage::Format_RGB32);
  // The square takes in the bar and the background around it. ASSERT ends the test at the first
  // differing pixel instead of reporting up to 10,000.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(painted.pixel(x, y), window().canvas().image().pixel(x, y)) << x << "," << y;
}

TEST_F(WindowTest, ResizingKeepsThePictureAndFollowsTheClientArea) {
  LoadStandardPalette();
  SetFill(255, ColorBlue, ColorBlue);
  FillBar(5, 5, 10, 10);
  // Qt holds back the resize event of a hidden widget until it is shown, so the window must be
  // visible for MaxX and MaxY to follow at once.
  window().show();
  window().resize(300, 200);
  EXPECT_EQ(MaxX(), 299);
  EXPECT_EQ(MaxY(), 199);
  EXPECT_EQ(window().canvas().pixel(6, 6), ColorTable[ColorBlue]);
  window().resize(2000, 1200);
  EXPECT_EQ(MaxX(), 1999);
  EXPECT_EQ(window().canvas().pixel(6, 6), ColorTable[ColorBlue]);
  // This point lay outside the 300 by 200 area, so it shows that newly gained space comes up
  // white.
  EXPECT_EQ(window().canvas().pixel(1990, 1190), canvas::kWhite);
}
