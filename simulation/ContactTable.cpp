// The table of contacts ("c") beside the orbits, and the same measurements
// as CSV beside a saved picture.
#include "Simulation.h"

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"

#include <algorithm>
#include <cstdio>

namespace Simulation {

namespace {

// One astronomical unit in mean Earth radii, and the Sun's radius in them.
constexpr double kEarthRadiiPerAu = 23480;
constexpr double kSunInEarthRadii = 109.2;

// Font sizes the table tries, largest first, until it takes at most this
// share of the screen's width.
constexpr int kTableFontSizes[] = {12, 11, 10, 9, 8, 7};
constexpr double kTableShareOfWidth = 0.4;

std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

double SunRadiusWorld() { return Kern2Graf::ScreenToWorldX(State.SunRadius) - Kern2Graf::ScreenToWorldX(0); }

// A row of the table: the centre's moment, and the observer's with what
// Delisle's method makes of it (or only the centre's, without an observer).
std::string Row(int transit, bool entering, const Crossing& centre, const Measurement* m) {
  std::string row = Format("%3d  %-4s%10.3f", transit, entering ? "in" : "out", centre.shownTime);
  if (m == nullptr) return row;
  row += Format("%10.3f%8.3f", m->observer.shownTime, m->deltaT);
  if (m->distance > 0) row += Format("%8.4f%7.1f", m->distance, m->distance / State.EarthRadiusWorld);
  return row;
}

}  // namespace

std::vector<std::string> ContactTableLines() {
  std::vector<std::string> lines = {"Contact times (Delisle's method)",
                                    " tr. line  centre t  observ. t     dt      AU  Earth r."};
  const std::vector<Transit> transits = Transits();
  const std::vector<Measurement> measurements = Measurements();
  const int last = static_cast<int>(transits.size());
  for (int n = std::max(1, last - 1); n <= last; ++n) {
    const Transit& transit = transits[static_cast<std::size_t>(n - 1)];
    for (const bool entering : {true, false}) {
      if (!entering && !transit.complete) continue;
      const Crossing& centre = entering ? transit.in : transit.out;
      bool any = false;
      for (const Measurement& m : measurements) {
        if (m.transit != n || m.entering != entering) continue;
        lines.push_back(Row(n, entering, centre, &m));
        any = true;
      }
      if (!any) lines.push_back(Row(n, entering, centre, nullptr));
    }
  }
  if (last == 0) lines.push_back(" no transit yet");
  lines.push_back(Format(" the model's own distance:%20.4f%7.1f", 1.0, 1 / State.EarthRadiusWorld));
  lines.push_back(Format(" drawn too large: Earth %.0f x, Sun %.1f x", State.EarthRadiusWorld * kEarthRadiiPerAu,
                         SunRadiusWorld() * kEarthRadiiPerAu / kSunInEarthRadii));
  return lines;
}

std::string ContactsCsv() {
  std::string csv = "transit,line,centre_t_d,observer_t_d,delta_t_d,baseline_au,distance_au\n";
  for (const Measurement& m : Measurements()) {
    if (m.transit == 0) {
      csv += Format(",,,%.3f,,,\n", m.observer.shownTime);
      continue;
    }
    csv += Format("%d,%s,%.3f,%.3f,%.3f,%.5f,%.5f\n", m.transit, m.entering ? "in" : "out", m.centre.shownTime,
                  m.observer.shownTime, m.deltaT, m.baseline, m.distance);
  }
  return csv;
}

void DrawContactTable() {
  using namespace KernGraf;
  if (!State.ContactTableShown && State.TableLines == 0) return;  // never shown: the picture as ever
  const std::vector<std::string> lines =
      State.ContactTableShown ? ContactTableLines() : std::vector<std::string>{};
  const int top = 11 * CharHeight;  // below the time line, in the heading's font
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  for (const int size : kTableFontSizes) {
    SetFont("Courier", size, 0);  // fixed pitch: every character as wide as "T"
    if (static_cast<int>(longest + 1) * CharWidth <= kTableShareOfWidth * (MaxX() + 1)) break;
  }
  const int width = static_cast<int>(longest + 1) * CharWidth;
  const int left = std::max(0, MaxX() - width);
  const int height = static_cast<int>(lines.size()) * CharHeight;
  // What the table covered before and does not cover now goes white.
  const bool covered = !lines.empty() && left <= State.TableLeft && height >= State.TableHeight;
  if (State.TableLines > 0 && !covered) {
    SetFill(255, ColorWhite, ColorWhite);
    FillBar(State.TableLeft, State.TableTop, State.TableWidth, State.TableHeight);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    line.resize(longest + 1, ' ');  // blanks to the right edge of the table
    DrawText(left, top + static_cast<int>(i + 1) * CharHeight, line, ColorBlack);
  }
  State.TableLines = static_cast<int>(lines.size());
  State.TableLeft = left;
  State.TableTop = top;
  State.TableWidth = MaxX() + 1 - left;
  State.TableHeight = height;
  SetFont("Courier", 12, 0);  // the lines below the bodies are written in it
}

}  // namespace Simulation
