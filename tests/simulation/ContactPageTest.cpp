// The page of contacts as the class reads it: its rows taken back from the
// text, at the moments of a transit, over key sequences that pass a transit
// in both directions of time.
#include "support/ProgramFixture.h"
#include "support/LanguageScope.h"
#include "support/TempDir.h"
#include "platform/PictureFile.h"

#include <QDir>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace Simulation;

namespace {

constexpr char kLeft = 13, kRight = 14;

// One row of the page as it reads: times in thousandths of a day.
struct Row {
  int transit = 0;
  std::string side;  // "in" or "out"
  long long centre = 0;
  bool observed = false;  // the observer's columns are filled
  long long observer = 0, difference = 0;
  double offset = 0, distance = 0;
  std::string text;
};

long long Thousandths(const std::string& days) { return std::llround(std::stod(days) * 1000); }

// The rows of the page: the lines that begin with a transit's number.
std::vector<Row> RowsOf(const std::vector<std::string>& lines) {
  std::vector<Row> rows;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    Row row;
    std::string centre, observer, difference, offset, distance;
    if (!(in >> row.transit >> row.side >> centre) || (row.side != "in" && row.side != "out")) continue;
    row.centre = Thousandths(centre);
    row.text = line;
    if (in >> observer && observer != "-") {
      row.observed = true;
      in >> difference >> offset;
      row.observer = Thousandths(observer);
      row.difference = Thousandths(difference);
      row.offset = std::stod(offset);
      if (in >> distance) row.distance = std::stod(distance);
    }
    rows.push_back(row);
  }
  return rows;
}

std::string Texts(const std::vector<Row>& rows) {
  std::string all;
  for (const Row& r : rows) all += r.text + "\n";
  return all;
}

// One decimal, as the page writes days.
std::string Format1(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

bool PageSays(const std::string& words) {
  for (const std::string& line : ContactTableLines())
    if (line.find(words) != std::string::npos) return true;
  return false;
}

}  // namespace

class ContactPageTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(Activate()) << "the offscreen window did not become active";
    Tick();
  }

  // Keys one a tick, typed as the window's handlers take them; in single
  // steps each is one step.
  void Keys(const std::string& keys) {
    for (const char key : keys) {
      if (key == kLeft || key == kRight) {
        FensterGraf::OnKeyDown(key == kLeft ? FensterGraf::Key::Left : FensterGraf::Key::Right, 0);
      } else {
        int character = static_cast<unsigned char>(key);
        FensterGraf::OnKeyPressed(character);
      }
      Tick();
    }
  }
  void Steps(int n) { Keys(std::string(static_cast<std::size_t>(n), 'x')); }

  // "n", and the ticks of its run.
  void NextTransit() {
    Keys("n");
    for (int i = 0; i < 200 && S().JumpPicturesLeft > 0; ++i) Tick();
    ASSERT_EQ(S().JumpPicturesLeft, 0);
    ASSERT_TRUE(S().SingleStep);
  }

  // The large Earth, 0.8 days a step, single steps a little before the
  // first transit.
  void BeforeTheFirstTransit() {
    if (!S().LargeEarth) Keys("g");  // a restart keeps it
    Keys(std::string(3, kRight));
    NextTransit();
  }
};

// Each sequence leaves the clock 32 days after where "n" stopped, at 0.8
// days a step, having passed the first transit once or more.
TEST_F(ContactPageTest, BackAndForthOverATransitGivesTheTableOfOnePassage) {
  struct Case {
    const char* name;
    std::string keys;
  };
  auto times = [](int n) { return std::string(static_cast<std::size_t>(n), 'x'); };
  const Case cases[] = {
      {"once", times(40)},
      {"in, back out by the same line, then through", times(14) + "-" + times(4) + "-" + times(30)},
      {"through, back through it all, through again", times(40) + "-" + times(39) + "-" + times(39)},
      {"back at a finer step, forth again",
       times(14) + "-" + std::string(1, kLeft) + times(10) + "-" + std::string(1, kRight) + times(31)},
  };
  std::string once;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keys("\x1b");  // a fresh run
    BeforeTheFirstTransit();
    const double stoppedAt = S().ModelTime;
    Keys(c.keys);
    ASSERT_NEAR(S().ModelTime, stoppedAt + 32, 1e-6);
    const std::vector<Row> rows = RowsOf(ContactTableLines());
    if (once.empty()) {
      once = Texts(rows);
      ASSERT_GE(rows.size(), 2u);
      EXPECT_EQ(rows.front().side, "in");
      EXPECT_EQ(rows.back().side, "out");
      for (const Row& r : rows) EXPECT_EQ(r.transit, 1) << r.text;
      continue;
    }
    EXPECT_EQ(Texts(rows), once);
  }
}

// Back and forth over a transit at other step sizes: each crossing is found
// once, however often and at whatever step the clock passes it again.
TEST_F(ContactPageTest, NoCrossingAndNoRowAppearsTwiceWhateverTheStepsBackAndForth) {
  const auto times = [](int n) { return std::string(static_cast<std::size_t>(n), 'x'); };
  const std::string slower(1, kLeft), quicker(1, kRight);
  struct Case {
    const char* name;
    std::string keys;  // from 0.8 days a step, before the first transit
  };
  const Case cases[] = {
      {"once", times(40)},
      {"20 on, 30 back at 0.2 d, 40 on at 0.8 d", times(20) + "-" + slower + slower + times(30) + "-" + quicker + quicker + times(40)},
      {"15 on, 20 back, 100 on at 0.4 d", times(15) + "-" + times(20) + "-" + slower + times(100)},
      {"through, back at 0.2 d, on at 0.1 d", times(40) + "-" + slower + slower + times(160) + "-" + slower + times(320)},
      {"in and out three times at 0.4 d", times(12) + "-" + slower + times(6) + "-" + times(8) + "-" + times(8) + "-" + times(60)},
  };
  std::map<std::pair<std::string, int>, int> once;  // rows of each line, passed once
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keys("\x1b");
    BeforeTheFirstTransit();
    Keys(c.keys);
    const std::vector<Row> rows = RowsOf(ContactTableLines());
    std::map<std::pair<std::string, int>, int> count;
    std::set<std::string> texts;
    for (const Row& r : rows) {
      EXPECT_TRUE(texts.insert(r.text).second) << "a row twice: " << r.text;
      ++count[{r.side, r.transit}];
    }
    if (once.empty()) {
      ASSERT_GE(rows.size(), 2u);
      once = count;
    }
    EXPECT_EQ(count, once) << Texts(rows);
  }
}

TEST_F(ContactPageTest, ThePageShowsThePeriodItsSumUses) {
  BeforeTheFirstTransit();
  Steps(40);
  std::string period, inSum;
  for (const std::string& line : ContactTableLines()) {
    if (const std::size_t at = line.find("P = "); at != std::string::npos && period.empty()) {
      period = line.substr(at + 4, line.find(' ', at + 4) - at - 4);
    }
    // "   = d · P / (2 · pi · |difference|) = r AU"
    if (const std::size_t at = line.find("   = "); at == 0) {
      const std::size_t dot = line.find("\u00B7");
      inSum = line.substr(dot + 3, line.find(" /", dot) - dot - 3);
      inSum.erase(0, inSum.find_first_not_of(' '));
    }
  }
  ASSERT_FALSE(inSum.empty()) << "a worked sum";
  EXPECT_EQ(period, inSum) << "the P line and the sum, to the digits shown";
  EXPECT_EQ(period, Format1(Simulation::SynodicPeriod));
}

// Numbers as the class writes them: in German, French and Spanish with a
// decimal comma on the page, the status line and the time line; the CSV,
// for other programs, keeps the point.
TEST_F(ContactPageTest, NumbersOnTheScreenTakeTheLanguagesDecimalSign) {
  BeforeTheFirstTransit();
  Steps(40);
  const std::string csv = ContactsCsv();
  for (const char* language : {"de", "fr", "es"}) {
    SCOPED_TRACE(language);
    LanguageScope chosen(language);
    std::string page;
    for (const std::string& line : ContactTableLines()) page += line + "\n";
    for (std::size_t at = page.find('.'); at != std::string::npos; at = page.find('.', at + 1)) {
      const bool between = at > 0 && at + 1 < page.size() && std::isdigit(static_cast<unsigned char>(page[at - 1])) &&
                           std::isdigit(static_cast<unsigned char>(page[at + 1]));
      EXPECT_FALSE(between) << "a decimal point: " << page.substr(at > 20 ? at - 20 : 0, 40);
    }
    EXPECT_NE(page.find("584,"), std::string::npos) << page;
    EXPECT_NE(StatusLine().find(" 0,8 "), std::string::npos) << StatusLine();
    EXPECT_EQ(ContactsCsv(), csv) << "the CSV keeps the point";
  }
}

TEST_F(ContactPageTest, SteppingInAndBackOutIsNoTransitAndTheNextRealOneIsTheFirst) {
  BeforeTheFirstTransit();
  while (!CentreInShadow(S().ModelTime)) Steps(1);
  Keys("-");
  while (CentreInShadow(S().ModelTime)) Steps(1);
  Steps(3);
  EXPECT_TRUE(RowsOf(ContactTableLines()).empty());
  EXPECT_TRUE(PageSays("no transit yet"));
  Keys("-");
  Steps(40);
  const std::vector<Row> rows = RowsOf(ContactTableLines());
  ASSERT_FALSE(rows.empty());
  for (const Row& r : rows) EXPECT_EQ(r.transit, 1) << r.text;
}

TEST_F(ContactPageTest, EveryNumberIsRecomputableFromTheShownOnesAlsoWithTimeBackwards) {
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "time backwards" : "time forwards");
    Keys("\x1b");
    if (backwards) Keys("-");
    BeforeTheFirstTransit();
    // The time line before and after each step, and where the centre and
    // the observer stood against the lines.
    struct Step {
      double shownBefore, shownAfter;
      bool centreCrossed, observerCrossed;
    };
    std::vector<Step> steps;
    for (int i = 0; i < 40; ++i) {
      const double shown = S().ElapsedTime, model = S().ModelTime;
      Steps(1);
      const ContactGeometry a = ContactGeometryAt(model), b = ContactGeometryAt(S().ModelTime);
      const auto crossed = [&](int point) {
        return (a.distance[point][0] < 0) != (b.distance[point][0] < 0) ||
               (a.distance[point][1] < 0) != (b.distance[point][1] < 0);
      };
      steps.push_back({shown, S().ElapsedTime, crossed(0), crossed(1)});
    }
    const std::vector<Row> rows = RowsOf(ContactTableLines());
    ASSERT_GE(rows.size(), 2u);
    const auto shownInACrossingStep = [&](long long t, bool observer) {
      for (const Step& s : steps) {
        const double lo = std::min(s.shownBefore, s.shownAfter), hi = std::max(s.shownBefore, s.shownAfter);
        if ((observer ? s.observerCrossed : s.centreCrossed) && t >= std::llround(lo * 1000) &&
            t <= std::llround(hi * 1000))
          return true;
      }
      return false;
    };
    for (const Row& r : rows) {
      SCOPED_TRACE(r.text);
      EXPECT_TRUE(shownInACrossingStep(r.centre, false)) << "the time line passed the centre's t as it crossed";
      ASSERT_TRUE(r.observed);
      EXPECT_TRUE(shownInACrossingStep(r.observer, true)) << "the time line passed the observer's t as it crossed";
      EXPECT_EQ(r.observer - r.centre, r.difference) << "observer t - centre t is the difference shown";
      const double r4 = r.offset * 584.4 / (2 * kPi * std::abs(r.difference) / 1000.0);
      EXPECT_NEAR(r.distance, r4, 0.00005) << "r = d P / (2 pi |difference|) to the shown digits";
      EXPECT_NEAR(r.distance, 1.0, 0.02) << "Delisle's method finds the Sun 1 AU away";
    }
  }
}

TEST_F(ContactPageTest, AfterTheSecondTransitTheFirstIsStillShown) {
  BeforeTheFirstTransit();
  Steps(40);
  NextTransit();
  Steps(40);
  const std::vector<Row> rows = RowsOf(ContactTableLines());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().transit, 1);
  EXPECT_EQ(rows.front().side, "in");
  EXPECT_EQ(rows.back().transit, 2);
  EXPECT_EQ(rows.back().side, "out");
}

TEST_F(ContactPageTest, WithTheSmallEarthThereAreNoObserverRowsAndTheCsvIsItsHeader) {
  Keys(std::string(3, kRight));
  NextTransit();
  Steps(40);
  const std::vector<Row> rows = RowsOf(ContactTableLines());
  ASSERT_EQ(rows.size(), 2u) << "the centre's in and out";
  for (const Row& r : rows) EXPECT_FALSE(r.observed) << r.text;
  EXPECT_TRUE(PageSays("the large Earth, \"g\", carries the observer"));
  EXPECT_TRUE(PageSays("-: no observer's time (the small Earth has no observer)")) << "why the rows show \"-\"";
  EXPECT_EQ(ContactsCsv(), "transit,line,centre_t_d,observer_t_d,delta_t_d,baseline_au,distance_au,period_d\n");
}

TEST_F(ContactPageTest, APageSavedInTheMiddleOfATransitHasARowPerObserverCrossingSoFar) {
  TempDir dir;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
  BeforeTheFirstTransit();
  const auto observerCrossings = [this] {
    int n = 0;
    for (const Crossing& c : S().Crossings) n += c.observer;
    return n;
  };
  while (!(CentreInShadow(S().ModelTime) && observerCrossings() > 0)) Steps(1);
  const double at = S().ModelTime;
  Keys("c");
  EXPECT_TRUE(FensterGraf::TextPageShown);
  Keys("s");
  EXPECT_TRUE(FensterGraf::TextPageShown) << "\"s\" saves the page and it stays";
  EXPECT_DOUBLE_EQ(S().ModelTime, at) << "the clock waits while the page is shown";
  QDir::setCurrent(previous);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog01.bmp", "prog01.csv"}));
  const canvas::Image saved = platform::LoadBmp(dir.path("prog01.bmp"));
  int ink = 0;
  for (int y = 0; y < saved.height(); ++y)
    for (int x = 0; x < saved.width(); ++x) ink += (saved.pixel(x, y) & 0xFFFFFF) == 0;
  EXPECT_GT(ink, 5000) << "the picture is the page itself";
  std::ifstream csv(dir.path("prog01.csv"));
  std::string line;
  std::getline(csv, line);
  std::vector<std::string> rows;
  while (std::getline(csv, line)) rows.push_back(line);
  EXPECT_EQ(static_cast<int>(rows.size()), observerCrossings());
  const std::vector<Row> shown = RowsOf(ContactTableLines());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().side, "in") << "a transit under way shows its entry";
  for (const std::string& r : rows) {
    int transit = 0;
    char side[4] = {};
    double centre = 0, observer = 0, dt = 0;
    ASSERT_EQ(std::sscanf(r.c_str(), "%d,%3[inout],%lf,%lf,%lf", &transit, side, &centre, &observer, &dt), 5) << r;
    EXPECT_EQ(transit, 1);
    EXPECT_STREQ(side, "in") << "only the entry is passed yet";
    EXPECT_EQ(std::llround(observer * 1000) - std::llround(centre * 1000), std::llround(dt * 1000)) << r;
  }
}

TEST_F(ContactPageTest, InTheCsvTheInRowIsTheEntry) {
  TempDir dir;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
  Keys("-");  // met from its end first
  BeforeTheFirstTransit();
  Steps(40);
  Keys("cs");
  QDir::setCurrent(previous);
  std::ifstream csv(dir.path("prog01.csv"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "transit,line,centre_t_d,observer_t_d,delta_t_d,baseline_au,distance_au,period_d");
  double in = NAN, out = NAN;
  while (std::getline(csv, line)) {
    int transit = 0;
    char side[4] = {};
    double centre = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%3[inout],%lf", &transit, side, &centre), 3) << line;
    (std::string(side) == "in" ? in : out) = centre;
  }
  EXPECT_LT(in, out) << "the entry comes first on the clock that runs forwards, whichever way it was met";
}

TEST_F(ContactPageTest, ThePageCoversTheScreenHoldsTheClockAndAnyOtherKeyBringsBackTheMoment) {
  BeforeTheFirstTransit();
  while (!CentreInShadow(S().ModelTime)) Steps(1);
  Keys("r");  // the synodic view just after the centre entered, where a table beside it was covered
  const double at = S().ModelTime;
  Keys("c");
  ASSERT_TRUE(S().ContactTableShown);
  EXPECT_NE(window().canvas().pixel(S().SunX, S().SunY), KernGraf::ColorTable[KernGraf::ColorYellow]);
  EXPECT_GT(CountColor(window().canvas(), KernGraf::ColorTable[KernGraf::ColorBlack]), 5000) << "the page is written";
  Keys("z");
  EXPECT_FALSE(FensterGraf::TextPageShown);
  EXPECT_TRUE(S().ShadowOn) << "the key that takes the page away does nothing else";
  EXPECT_DOUBLE_EQ(S().ModelTime, at) << "single steps stay held";
  EXPECT_EQ(window().canvas().pixel(S().SunX, S().SunY), KernGraf::ColorTable[KernGraf::ColorYellow])
      << "the moment is drawn again at once";
  Keys("x");
  EXPECT_TRUE(ShowsTheLastStepAlone(window().canvas()));
}

TEST_F(ContactPageTest, ThePageIsLaidOutAgainWhenTheWindowChangesSize) {
  BeforeTheFirstTransit();
  Steps(40);
  Keys("c");
  ASSERT_TRUE(FensterGraf::TextPageShown);
  window().resize(520, 390);
  QApplication::processEvents();
  Tick();
  EXPECT_TRUE(FensterGraf::TextPageShown) << "the page stays";
  EXPECT_LE(KernGraf::TextCursorY - KernGraf::CharHeight, KernGraf::MaxY()) << "its last line on the smaller window";
  for (int y = 0; y <= KernGraf::MaxY(); ++y)
    ASSERT_EQ(window().canvas().pixel(KernGraf::MaxX(), y), canvas::kWhite) << "no line runs off, row " << y;
  Keys("x");
  EXPECT_NEAR(S().SunX, 519 / 2.0, 0.5) << "the animation fitted to the new size";
}

// The contacts are the model's: a window that changes size between the two
// crossings of one transit (a turned tablet, a hidden row of keys, a
// projector) leaves the table as a window of one size gives it, and the
// picture keeps the observer mark on the Earth's drawn rim.
TEST_F(ContactPageTest, ARefitBetweenTheCrossingsOfATransitKeepsTheTable) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {
      {"smaller", 1024, 700},
      {"larger", 1600, 1000},
      {"only higher", 1280, 1000},
      {"turned upright", 600, 1000},
  };
  const auto table = [] {
    std::vector<std::string> lines = ContactTableLines();
    std::string text;
    for (const Row& row : RowsOf(lines)) text += row.text + "\n";
    return text;
  };
  window().resize(1280, 720);
  QApplication::processEvents();
  Keys("\x1b");
  BeforeTheFirstTransit();
  Steps(40);
  const std::string unchanged = table();
  ASSERT_EQ(RowsOf(ContactTableLines()).size(), 2u) << unchanged;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window().resize(1280, 720);
    QApplication::processEvents();
    Keys("\x1b");
    BeforeTheFirstTransit();
    int steps = 0;  // to the observer's first crossing: the last ones are ahead
    for (; steps < 40 && RowsOf(ContactTableLines()).empty(); ++steps) Steps(1);
    ASSERT_EQ(RowsOf(ContactTableLines()).size(), 1u);
    window().resize(c.width, c.height);
    QApplication::processEvents();
    Steps(40 - steps);
    ASSERT_EQ(S().FittedMaxX, c.width - 1) << "the animation was fitted to the new size";
    EXPECT_EQ(table(), unchanged);
    // The mark on the rim as drawn: its distance from the Earth's centre is
    // the Earth's radius in pixels, up to the rounding of each coordinate.
    const double dx = Kern2Graf::WorldToScreenX(S().ObserverPos.X) - Kern2Graf::WorldToScreenX(S().EarthPos.X);
    const double dy = Kern2Graf::WorldToScreenY(S().ObserverPos.Y) - Kern2Graf::WorldToScreenY(S().EarthPos.Y);
    EXPECT_NEAR(std::hypot(dx, dy), S().EarthRadius, 1.5);
  }
}
