// Contact times against an independent computation: the moments found by
// bisection on the continuous model, from the positions the scene draws.
#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"
#include "simulation/Simulation.h"
#include "support/KernelOnCanvas.h"
#include "support/LanguageScope.h"
#include "window/FensterGraf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using namespace Simulation;

namespace {

struct ScreenSize {
  int width, height;
};

// 2922 days, exactly five synodic periods of 584.4 days, which is why the tests below expect five
// transits in one run.
constexpr double kEightYears = 8 * 365.25;

// The model started on a canvas of the given size, with the large Earth.
class ModelOnScreen {
 public:
  // Sets up the global State and the kernel's drawing target rather than a model of its own, so
  // only one instance may be in use at a time.
  explicit ModelOnScreen(ScreenSize size) : canvas_(std::make_unique<canvas::Canvas>(size.width, size.height)) {
    StartKernelOn(*canvas_);
    KernGraf::LoadStandardPalette();
    State.SetupDone = true;
    // The small Earth carries no observer, so without this there would be no observer crossings to
    // compare.
    State.LargeEarth = true;
    State.ShadowOn = true;
    State.TimeDirection = 1;
    InitModel();
  }
  // The body runs before canvas_ is destroyed, so the kernel's pointer is cleared while the canvas
  // still exists.
  ~ModelOnScreen() { KernGraf::DrawCanvas = nullptr; }

  // Every crossing the program records over eight years in steps of `step`.
  std::vector<Crossing> Recorded(double step) {
    ResetContacts();
    const double start = State.ModelTime;
    // Neighbouring intervals share their end point, so no moment falls between two calls. The last
    // interval may reach past the eight years by up to one step.
    for (double t = start; t < start + kEightYears; t += step) RecordContacts(t, t + step);
    return State.Crossings;
  }

 private:
  std::unique_ptr<canvas::Canvas> canvas_;
};

// The signed distance of a point from a shadow line and whether it lies
// beyond Venus, from the positions EvaluateModel gives for the picture.
struct Side {
  double distance;
  bool beyond;
};

Side Independent(double t, bool observer, int line) {
  EvaluateModel(t, false);
  const double az = State.VenusPolar.Azimuth + (line == 0 ? kPi / 2 : -kPi / 2);
  // The radius is converted as the difference of two screen positions, so the offset of the
  // screen's origin cancels and only the scale remains.
  const double r = Kern2Graf::ScreenToWorldX(State.SunRadius) - Kern2Graf::ScreenToWorldX(0);
  const double ax = r * std::cos(az), ay = r * std::sin(az);
  const double vx = State.VenusPos.X - ax, vy = State.VenusPos.Y - ay;
  const Mathe::Vector3& p = observer ? State.ObserverPos : State.EarthPos;
  // Cross product over length gives the signed distance: for a line along (2, 0) and a point at
  // (1, 3) from its start, (2 * 3 - 0 * 1) / 2 = 3. The dot product then tells whether the point
  // lies past Venus; the line is endless, and a crossing on the Sun's side of Venus is no contact.
  return {(vx * (p.Y - ay) - vy * (p.X - ax)) / std::hypot(vx, vy),
          vx * (p.X - State.VenusPos.X) + vy * (p.Y - State.VenusPos.Y) > 0};
}

// Roots of the distance over eight years: a fine scan, then bisection.
std::vector<double> BisectedCrossings(double start, bool observer, int line) {
  std::vector<double> roots;
  // Two crossings of one line within 0.02 days would leave the sign unchanged and go unseen.
  const double scan = 0.02;
  double a = start, fa = Independent(a, observer, line).distance;
  for (double b = start + scan; b < start + kEightYears; b += scan) {
    const double fb = Independent(b, observer, line).distance;
    // Zero counts as not negative, so a root exactly on a scan point is found once: for -1, 0, 1
    // only the first pair differs.
    if ((fa < 0) != (fb < 0)) {
      double lo = a, hi = b, flo = fa;
      // lo keeps the sign of flo and hi the opposite one, so the root stays between them. Sixty
      // halvings of 0.02 days go beyond the precision of a double.
      for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2, fm = Independent(mid, observer, line).distance;
        if ((fm < 0) == (flo < 0)) lo = mid, flo = fm;
        else hi = mid;
      }
      const double root = (lo + hi) / 2;
      // Tested at the root itself, since only there is the point on the line.
      if (Independent(root, observer, line).beyond) roots.push_back(root);
    }
    a = b, fa = fb;
  }
  return roots;
}

// The recorded moments of one point on one line, in order.
std::vector<double> MomentsOf(const std::vector<Crossing>& crossings, bool observer, int line) {
  std::vector<double> moments;
  for (const Crossing& c : crossings)
    if (c.observer == observer && c.line == line) moments.push_back(c.modelTime);
  return moments;
}

const ScreenSize kScreens[] = {{640, 480}, {1024, 768}, {1280, 720}, {1920, 1080}};

}  // namespace

// Both computations use the same screen size and the same start. The recorded list is a copy, so
// the many evaluations of the model during the bisection don't touch it.
TEST(ContactsTest, RecordedMomentsAreTheModelsOwnCrossings) {
  for (const ScreenSize& size : kScreens) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    ModelOnScreen model(size);
    const double start = State.ModelTime;
    const std::vector<Crossing> recorded = model.Recorded(0.1);
    for (const bool observer : {false, true}) {
      for (const int line : {0, 1}) {
        const std::vector<double> expected = BisectedCrossings(start, observer, line);
        const std::vector<double> got = MomentsOf(recorded, observer, line);
        // Must hold before the loop below, which pairs the moments by index.
        ASSERT_EQ(got.size(), expected.size()) << (observer ? "observer" : "centre") << " line " << line;
        // Two empty lists would also agree, so a minimum is asked for as well.
        EXPECT_GE(expected.size(), 4u) << "five transits in eight years";
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
      }
    }
  }
}

// The bound of 0.01 days is 1/160 of the coarse step, so a crossing has to be located inside its
// step; one merely stamped with the step's end could be off by up to 1.6 days.
TEST(ContactsTest, TheMomentsHardlyDependOnTheTimeStep) {
  ModelOnScreen model({1920, 1080});
  const std::vector<Crossing> fine = model.Recorded(0.1);
  const std::vector<Crossing> coarse = model.Recorded(1.6);
  for (const bool observer : {false, true}) {
    for (const int line : {0, 1}) {
      const std::vector<double> a = MomentsOf(fine, observer, line), b = MomentsOf(coarse, observer, line);
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 0.01);
    }
  }
}

TEST(ContactsTest, DelislesMethodGivesBackTheSunsDistance) {
  for (const ScreenSize& size : kScreens) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    ModelOnScreen model(size);
    model.Recorded(0.1);
    const std::vector<Transit> transits = Transits();
    EXPECT_EQ(transits.size(), 5u) << "one transit every 584.4 days";
    for (const Transit& t : transits) {
      // Stops the test before in and out are read from a transit that lacks one of them.
      ASSERT_TRUE(t.complete());
      EXPECT_NE(t.in->line, t.out->line) << "in by one line, out by the other";
      EXPECT_FALSE(t.in->observer);
      EXPECT_LT(t.in->modelTime, t.out->modelTime);
      EXPECT_FALSE(CentreInShadow(t.in->modelTime - 0.01));
      EXPECT_TRUE(CentreInShadow(t.in->modelTime + 0.01)) << "in is the entry";
    }
    const double tolerance = size.width == 1920 ? 0.005 : 0.015;
    const std::vector<Measurement> rows = Measurements();
    // At least one observer row for the entry and one for the exit, so ten for five transits; more
    // are allowed.
    ASSERT_GE(rows.size(), 2 * transits.size());
    for (const Measurement& m : rows) {
      // Transits are numbered from 1, and the index below subtracts 1: transit 3 reads
      // transits[2]. A 0 here would index out of range.
      ASSERT_GT(m.transit, 0) << "every crossing of the observer belongs to a transit";
      EXPECT_EQ(m.centre.line, m.observer.line);
      EXPECT_EQ(m.entering, m.centre.line == transits[static_cast<std::size_t>(m.transit - 1)].in->line);
      EXPECT_NEAR(m.distance, 1.0, tolerance) << "transit " << m.transit << " dt " << m.deltaT;
      // The same method on the bisected moments.
      const double centre = m.centre.modelTime, observer = m.observer.modelTime;
      // At the observer's own crossing its distance from the line is almost zero, so the
      // difference is in effect how far the Earth's centre stands from that line at that moment.
      const double baseline = std::abs(Independent(observer, false, m.observer.line).distance -
                                       Independent(observer, true, m.observer.line).distance);
      EXPECT_NEAR(m.observer.baseline, baseline, 1e-6);
      // The sign matters: deltaT is positive when the observer crosses after the centre.
      EXPECT_NEAR(m.deltaT, observer - centre, 1e-9);
    }
  }
}

TEST(ContactsTest, TimeRunningBackwardsFindsTheSameTransits) {
  ModelOnScreen model({1024, 768});
  const double start = State.ModelTime;
  const std::vector<Crossing> forwards = model.Recorded(0.1);
  const std::vector<Transit> transitsForwards = Transits();
  ResetContacts();
  // Each interval is passed with its later end first. The step of 0.3 days also differs from the
  // forward run's 0.1, so agreement to 1e-7 can't come from equal intervals.
  for (double t = start + kEightYears; t > start; t -= 0.3) RecordContacts(t, t - 0.3);
  ASSERT_EQ(State.Crossings.size(), forwards.size());
  // Comparing by index also requires the crossings to be kept in the order of model time, though
  // this run met the last one first.
  for (std::size_t i = 0; i < forwards.size(); ++i) {
    EXPECT_EQ(State.Crossings[i].observer, forwards[i].observer);
    EXPECT_EQ(State.Crossings[i].line, forwards[i].line);
    EXPECT_NEAR(State.Crossings[i].modelTime, forwards[i].modelTime, 1e-7) << "one event, whichever way";
  }
  const std::vector<Transit> backwards = Transits();
  ASSERT_EQ(backwards.size(), transitsForwards.size());
  for (std::size_t i = 0; i < backwards.size(); ++i) {
    EXPECT_NEAR(backwards[i].in->modelTime, transitsForwards[i].in->modelTime, 1e-7) << "in is the entry";
    EXPECT_EQ(backwards[i].out->line, transitsForwards[i].out->line);
  }
}

// The page of contacts after five transits, whole on screens from 640 x 480
// up and on what --scale leaves of them, in every language; the smallest
// gets its compact form.
TEST(ContactsTest, ThePageOfContactsStandsWholeOnEveryScreen) {
  struct Screen {
    ScreenSize size;
    PageDetail detail;  // the most it says there
  };
  const Screen screens[] = {
      {{3840, 2160}, PageDetail::Full},          {{1920, 1080}, PageDetail::Full},
      {{1024, 768}, PageDetail::Full},           {{960, 540}, PageDetail::Full},  // 1920 x 1080, --scale 2
      {{640, 480}, PageDetail::Full},            {{640, 360}, PageDetail::Full},  // --scale 3
      {{512, 384}, PageDetail::Full},                                             // 1024 x 768, --scale 2
      {{480, 270}, PageDetail::Full},                                             // --scale 4
      {{320, 240}, PageDetail::Compact},                                          // 640 x 480, --scale 2
  };
  for (const std::string& language : languages::Languages()) {
    LanguageScope scope(language);
    for (const Screen& screen : screens) {
      SCOPED_TRACE(language + " " + std::to_string(screen.size.width) + "x" + std::to_string(screen.size.height));
      ModelOnScreen model(screen.size);
      model.Recorded(0.1);
      const std::vector<std::string> lines = ContactTableLines(screen.detail);
      ASSERT_GE(lines.size(), 12u);
      EXPECT_TRUE(PageFits(lines));
      if (screen.detail == PageDetail::Compact) {
        // Compact is expected only where the full page really doesn't fit.
        EXPECT_FALSE(PageFits(ContactTableLines(PageDetail::Full))) << "the full page where it fits";
      }
      // Takes no detail, so the page has to choose by itself a form that fits this screen.
      ShowContactTable();
      EXPECT_TRUE(FensterGraf::TextPageShown);
      // After the last line the cursor stands one line lower, so a character height is taken off
      // to get that line's own position.
      EXPECT_LE(KernGraf::TextCursorY - KernGraf::CharHeight, KernGraf::MaxY()) << "the last line on the screen";
      const canvas::Canvas& canvas = *KernGraf::DrawCanvas;
      // The rightmost column has to be blank in every row; a single dark pixel there means a line
      // of text reached the edge.
      for (int y = 0; y <= KernGraf::MaxY(); ++y)
        ASSERT_EQ(canvas.pixel(KernGraf::MaxX(), y), canvas::kWhite) << "no line reaches the edge, row " << y;
    }
  }
}
