// Recording the lesson: "a" starts and ends a GIF of the pictures as long
// as each stood on the clock, read back by giflib and by Qt as the very
// pictures the canvas held at a transit; pauses, single steps and pages
// last as long in the GIF as in the lesson; its sign is on the screen but in
// no picture; Esc and the program's end close it; a failure leaves nothing.
#include "support/Giflib.h"
#include "support/ProgramFixture.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include <filesystem>
#include <functional>
#include <fstream>

namespace {

constexpr char kEsc = 27;

// The clock the recording reads: the tests move it.
long long g_now = 0;
long long Now() { return g_now; }

// The picture as 0xRRGGBB, row after row.
std::vector<std::uint32_t> Rgb(const canvas::Image& image) {
  std::vector<std::uint32_t> rgb;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) rgb.push_back(image.pixel(x, y) & 0xFFFFFFu);
  }
  return rgb;
}

class RecordingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir_.path())));
    ASSERT_TRUE(Activate()) << "the offscreen window did not become active";
    g_now = 1000000;
    platform::ReplaceClockForTests(Now);
  }
  void TearDown() override {
    platform::ReplaceClockForTests(nullptr);
    QDir::setCurrent(previous_);
    ProgramTest::TearDown();
  }
  // Runs to the next transit with the large Earth, where the observer mark
  // and the Earth cross the shadow.
  void ToATransit() {
    Queue("gn");
    Tick(2);
    for (int i = 0; i < 400 && S().JumpPicturesLeft > 0; ++i) Tick();
    ASSERT_TRUE(S().SingleStep) << "the run to the transit ends in single steps";
  }
  canvas::Image Picture() { return window().canvas().image(); }
  // Ticks as the running program has them: 10 ms each by default.
  void Tick(int n = 1, int milliseconds = 10) {
    for (int i = 0; i < n; ++i) {
      g_now += milliseconds;
      ProgramTest::Tick();
    }
  }
  // `milliseconds` of ticks that draw nothing: the timer's, one a millisecond.
  void Idle(int milliseconds) { Tick(milliseconds, 1); }
  // Hundredths that the frames of a GIF stand, in all.
  static int PlayingTime(const std::string& path) {
    const giflib::File file = giflib::Decode(giflib::ReadBytes(path));
    EXPECT_TRUE(file.ok) << file.error;
    int sum = 0;
    for (const auto& frame : file.frames) sum += frame.delay;
    return sum;
  }

  TempDir dir_;
  QString previous_;
};

}  // namespace

TEST_F(RecordingTest, TheGifHoldsAPictureEveryTwoHundredthsAtATransitForBothDecoders) {
  ToATransit();
  // The pictures the recording must show, and how many ticks each stands.
  std::vector<canvas::Image> pictures{Picture()};
  std::vector<int> ticksShown{1};
  Queue("a");
  Tick();  // starts with the picture on the screen, which stands until the picture 20 ms on
  for (int tick = 2; tick <= 24; ++tick) {
    if (tick % 6 < 5) Queue("x");  // a key: one step; two ticks in six none, and the picture stands
    Tick();
    if (tick % 2 == 0) continue;  // 10 ms a tick: a picture every second one
    if (Rgb(Picture()) == Rgb(pictures.back())) {
      ++ticksShown.back();
    } else {
      pictures.push_back(Picture());
      ticksShown.push_back(1);
    }
  }
  Queue("a");
  Tick();
  EXPECT_FALSE(KernGraf::Recording());
  ASSERT_EQ(dir_.entries(), std::vector<std::string>{"prog01.gif"});
  const std::vector<std::uint8_t> bytes = giflib::ReadBytes(dir_.path("prog01.gif"));

  const giflib::File file = giflib::Decode(bytes);
  ASSERT_TRUE(file.ok) << file.error;
  EXPECT_EQ(file.width, Picture().width());
  EXPECT_EQ(file.height, Picture().height());
  EXPECT_TRUE(file.loopsForever);
  ASSERT_EQ(file.frames.size(), pictures.size());
  const auto shown = giflib::Screens(file);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(shown[i] == Rgb(pictures[i])) << "giflib's frame differs from the picture";
    EXPECT_EQ(file.frames[i].delay, 2 * ticksShown[i]);
  }

  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    const QImage frame = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame.width(), pictures[i].width());
    int wrong = 0;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) wrong += (frame.pixel(x, y) & 0xFFFFFFu) != (pictures[i].pixel(x, y) & 0xFFFFFFu);
    }
    EXPECT_EQ(wrong, 0) << "Qt's frame differs from the picture";
  }
}

TEST_F(RecordingTest, TheSignIsOnTheScreenButInNoPicture) {
  ToATransit();
  const canvas::Rect a = FensterGraf::RecordingSignArea(window().width());
  const QRect sign(a.x, a.y, a.width, a.height);
  const auto redOnScreen = [&] {
    const QImage shown = window().grab(sign).toImage().convertToFormat(QImage::Format_RGB32);
    int red = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) red += shown.pixel(x, y) == qRgb(220, 0, 0);
    }
    return red;
  };
  EXPECT_EQ(redOnScreen(), 0);
  Queue("a");
  Tick();
  ASSERT_TRUE(KernGraf::Recording());
  EXPECT_GT(redOnScreen(), 100) << "the teacher sees that a recording runs";
  Queue("s");
  Tick();
  Queue("a");
  Tick();
  EXPECT_EQ(redOnScreen(), 0) << "the sign goes with the recording";
  const QImage saved(QString::fromStdString(dir_.path("prog01.bmp")));
  const giflib::File file = giflib::Decode(giflib::ReadBytes(dir_.path("prog01.gif")));
  ASSERT_FALSE(saved.isNull());
  ASSERT_TRUE(file.ok);
  const auto shown = giflib::Screens(file);
  for (int y = sign.top(); y <= sign.bottom() && y < saved.height(); ++y) {
    for (int x = sign.left(); x <= sign.right() && x < saved.width(); ++x) {
      ASSERT_NE(saved.pixel(x, y) & 0xFFFFFFu, 0xDC0000u) << "in the saved picture at " << x << "," << y;
      for (const auto& screen : shown) ASSERT_NE(screen[static_cast<std::size_t>(y) * file.width + x], 0xDC0000u);
    }
  }
}

TEST_F(RecordingTest, EachRecordingTakesTheNextFreeNumberAndEscClosesIt) {
  { std::ofstream taken(dir_.path("prog01.gif")); }  // an earlier lesson's
  Tick(2);
  Queue("a");
  Tick(5);
  Queue(std::string(1, kEsc));
  Tick(3);
  EXPECT_FALSE(KernGraf::Recording()) << "Esc ends the recording";
  Queue("a");
  Tick(4);
  KernGraf::ShutDown();  // the program's end closes it too
  KernGraf::StartUp();
  EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"prog01.gif", "prog02.gif", "prog03.gif"}));
  for (const char* name : {"prog02.gif", "prog03.gif"}) {
    const giflib::File file = giflib::Decode(giflib::ReadBytes(dir_.path(name)));
    EXPECT_TRUE(file.ok) << name << ": " << file.error;
    EXPECT_GE(file.frames.size(), 2u) << name;
  }
}

// Two programs recording in one folder: the number is held from the start,
// so the second takes the next, and neither file replaces the other.
TEST_F(RecordingTest, ARecordingHoldsItsNumberFromTheStart) {
  Tick(2);
  Queue("a");
  Tick(3);
  ASSERT_TRUE(KernGraf::Recording());
  EXPECT_TRUE(std::filesystem::exists(dir_.path("prog01.gif"))) << "held while it is recorded";
  EXPECT_EQ(Simulation::FreeRecordingNumber(0), 2) << "what another program finds free";
  // A file that another program finished meanwhile is passed over, and stays.
  Queue("a");
  Tick(2);
  { std::ofstream other(dir_.path("prog02.gif")); other << "the other program's"; }
  Queue("a");
  Tick(4);
  Queue("a");
  Tick(2);
  EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"prog01.gif", "prog02.gif", "prog03.gif"}));
  std::ifstream kept(dir_.path("prog02.gif"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the other program's");
  for (const char* name : {"prog01.gif", "prog03.gif"}) {
    EXPECT_TRUE(giflib::Decode(giflib::ReadBytes(dir_.path(name))).ok) << name;
  }
}

TEST_F(RecordingTest, AFolderThatGoesAwayGivesTheKernelsMessageAndLeavesNothing) {
  Tick(2);
  S().PictureBaseName = dir_.path("lesson/prog");
  std::filesystem::create_directory(dir_.path("lesson"));
  Queue("a");
  Tick(3);
  ASSERT_TRUE(KernGraf::Recording());
  std::filesystem::remove_all(dir_.path("lesson"));
  Queue("a");
  EXPECT_THROW(Simulation::StepSimulation(), std::runtime_error) << "the end of the recording fails";
  EXPECT_FALSE(KernGraf::Recording());
  EXPECT_FALSE(std::filesystem::exists(dir_.path("lesson")));
  Tick(3);  // the animation goes on
  EXPECT_TRUE(FensterGraf::Started);
}

// A GIF plays as long as the lesson it recorded, whatever stood still in
// it: the clock, not the count of ticks, says how long each picture stood.
TEST_F(RecordingTest, TheGifPlaysInTheRealTimeOfTheLesson) {
  struct Case {
    const char* name;
    std::function<void()> lesson;
  };
  const Case cases[] = {
      {"running, a pause of 4 s, running",
       [this] {
         Tick(100);
         Queue("p");
         Tick();
         Idle(4000);
         Queue("x");
         Tick(100);
       }},
      {"single steps, a key every half second",
       [this] {
         Queue("e");
         Tick();
         for (int i = 0; i < 6; ++i) {
           Idle(490);
           Queue("x");
           Tick();
         }
       }},
      {"the page of keys for 3 s, then running",
       [this] {
         Queue("h");
         Tick();
         Idle(3000);
         Queue("x");
         Tick(50);
       }},
      {"a pause of 20 minutes, longer than one frame of a GIF can stand",
       [this] {
         Queue("p");
         Tick();
         Tick(12000, 100);  // ticks a tenth of a second apart, as on a busy machine
         Queue("x");
         Tick(10);
       }},
      {"the run to the next transit, then a minute of single steps",
       [this] {
         Queue("n");
         Tick(150);
         Idle(60000);
       }},
      {"running, then no tick for 2 s before the end, as on a busy machine: the last picture stands that long",
       [this] {
         Tick(100);
         g_now += 2000;
       }},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tick(5);
    Queue("a");
    Tick();
    const long long started = g_now;
    c.lesson();
    Queue("a");
    Tick();
    ASSERT_FALSE(KernGraf::Recording());
    const double lesson = static_cast<double>(g_now - started) / 10;
    const std::string name = "prog0" + std::to_string(++number) + ".gif";
    EXPECT_NEAR(PlayingTime(dir_.path(name)), lesson, 0.02 * lesson) << name;
    Queue(std::string(1, kEsc));  // the next case from a fresh start
    Tick();
  }
}
