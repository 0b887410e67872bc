// The page of contacts ("c"): the moments the Earth's centre and the
// observer crossed the shadow lines, the Sun's distance Delisle's method makes
// of them, worked out so that a student can redo the sum; and the same rows
// as CSV beside a saved picture.
//
// Every number shown is worked out from the other shown numbers, rounded as
// shown, so that a calculator gives the same digits.
#include "Simulation.h"

#include "kernel/KernGraf.h"
#include "languages/Translation.h"
#include "languages/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Simulation {

using languages::Fill;
using languages::N_;
using languages::NC_;
using languages::Tr;

namespace {

// One astronomical unit in mean Earth radii, and the Sun's radius in them.
constexpr double kEarthRadiiPerAu = 23480;
constexpr double kSunInEarthRadii = 109.2;

std::string Format(const char* format, auto... values) {
  char text[200];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// A time in days from a count of thousandths: -3321 gives "-3.321".
std::string Days(long long thousandths) {
  const long long magnitude = std::llabs(thousandths);
  return Format("%s%lld.%03lld", thousandths < 0 ? "-" : "", magnitude / 1000, magnitude % 1000);
}

long long Thousandths(double days) { return std::llround(days * 1000); }

// One measurement as the page and the CSV show it: the times on the clock
// now, and the difference and the distance worked out from the shown
// numbers themselves.
struct ShownRow {
  long long centre = 0, observer = 0, difference = 0;  // thousandths of a day
  double offset = 0;                                   // d in AU, to five decimals
  double distance = 0;                                 // r in AU; 0 without a difference
};

ShownRow Shown(const Measurement& m) {
  ShownRow row;
  row.centre = Thousandths(ShownTime(m.centre.modelTime));
  row.observer = Thousandths(ShownTime(m.observer.modelTime));
  row.difference = row.observer - row.centre;
  row.offset = std::round(m.observer.baseline * 1e5) / 1e5;
  if (row.difference != 0) {
    row.distance = row.offset * SynodicPeriod / (2 * kPi * std::llabs(row.difference) / 1000.0);
  }
  return row;
}

// Columns of the page: transit, Earth's centre, observer, difference, d and
// r, each headed by what it is and its unit over three lines, and each at
// least as wide as its words.
// A heading's words are translated in the context of the whole heading,
// which a translator sees.
struct Column {
  std::size_t width;
  bool leftAligned;
  const char* context;  // the whole heading
  const char* heading[3];
};
constexpr Column kColumns[] = {
    {7, true, "contact table heading: transit", {"", NC_("contact table heading: transit", "transit"), ""}},
    {9, false, "contact table heading: Earth's centre t (days)",
     {NC_("contact table heading: Earth's centre t (days)", "Earth's"),
      NC_("contact table heading: Earth's centre t (days)", "centre t"),
      NC_("contact table heading: Earth's centre t (days)", "(days)")}},
    {9, false, "contact table heading: observer t (days)",
     {"", NC_("contact table heading: observer t (days)", "observer"),
      NC_("contact table heading: observer t (days)", "t (days)")}},
    {10, false, "contact table heading: difference (days)",
     {"", NC_("contact table heading: difference (days)", "difference"),
      NC_("contact table heading: difference (days)", "(days)")}},
    {7, false, "contact table heading: d (AU)", {"", "d", NC_("contact table heading: d (AU)", "(AU)")}},
    {8, false, "contact table heading: Sun's distance r (AU)",
     {NC_("contact table heading: Sun's distance r (AU)", "Sun's"),
      NC_("contact table heading: Sun's distance r (AU)", "distance"),
      NC_("contact table heading: Sun's distance r (AU)", "r (AU)")}},
};
constexpr std::size_t kColumnCount = std::size(kColumns);
using Cells = std::array<std::string, kColumnCount>;

// "in" or "out" of a row, as the page shows it.
std::string Side(bool entering) {
  return entering ? languages::TrContext("contact table row", "in") : languages::TrContext("contact table row", "out");
}

// A word of a column's heading in the chosen language.
std::string HeadingWord(std::size_t column, const char* word) {
  return *word == '\0' ? std::string() : languages::TrContext(kColumns[column].context, word);
}

std::size_t ColumnWidth(std::size_t column) {
  std::size_t width = kColumns[column].width;
  for (const char* word : kColumns[column].heading) width = std::max(width, languages::CharacterCount(HeadingWord(column, word)));
  if (column == 0) {
    for (const bool entering : {true, false}) width = std::max(width, 3 + languages::CharacterCount(Side(entering)));
  }
  return width;
}

std::string Columns(const Cells& cells) {
  std::string line;
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    line += i == 0 ? " " : "  ";
    line += languages::PadToWidth(cells[i], ColumnWidth(i), kColumns[i].leftAligned);
  }
  return line;
}

std::string Heading(int row) {
  Cells cells;
  for (std::size_t i = 0; i < kColumnCount; ++i) cells[i] = HeadingWord(i, kColumns[i].heading[row]);
  return Columns(cells);
}

std::string Row(int transit, bool entering, long long centre, const ShownRow* row) {
  using languages::LocalNumber;
  const std::string which = Format("%2d ", transit) + Side(entering);
  if (row == nullptr) return Columns({which, LocalNumber(Days(centre)), "-", "", "", ""});
  return Columns({which, LocalNumber(Days(centre)), LocalNumber(Days(row->observer)), LocalNumber(Days(row->difference)),
                  LocalNumber(Format("%.5f", row->offset)), row->distance > 0 ? LocalNumber(Format("%.4f", row->distance)) : ""});
}

// The rows of one side of a transit: each crossing of the observer, or the
// centre's crossing alone; true for the latter.
bool AddRows(std::vector<std::string>& lines, int number, bool entering, const Crossing& centre,
             const std::vector<Measurement>& measurements, const Measurement*& example) {
  bool any = false;
  for (const Measurement& m : measurements) {
    if (m.transit != number || m.entering != entering) continue;
    const ShownRow row = Shown(m);
    lines.push_back(Row(number, entering, row.centre, &row));
    if (row.distance > 0) example = &m;
    any = true;
  }
  if (!any) lines.push_back(Row(number, entering, Thousandths(ShownTime(centre.modelTime)), nullptr));
  return !any;
}

// The sum of one row written out, and what its numbers mean.
void AddWorkedExample(std::vector<std::string>& lines, const Measurement* example, PageDetail detail) {
  if (detail == PageDetail::Full) lines.push_back("");
  // TRANSLATORS: each line of the page a line of its own ("\n"), none longer.
  AddLines(lines, Tr(" difference: the observer's t minus the Earth's centre's t\n   as each crosses the same line"));
  AddLines(lines, Tr(" d: how far the observer is from the Earth's centre,\n   across that line"));
  using languages::LocalNumber;
  lines.push_back(Fill(Tr(" P = %s days: Venus laps the Earth, transit to transit"), {LocalNumber(Format("%.1f", SynodicPeriod))}));
  lines.push_back(Tr(" r = d \u00B7 P / (2 \u00B7 pi \u00B7 |difference|)"));
  if (example != nullptr) {
    const ShownRow row = Shown(*example);
    lines.push_back(Fill(Tr("   = %s \u00B7 %s / (2 \u00B7 pi \u00B7 %s) = %s AU"),
                         {LocalNumber(Format("%.5f", row.offset)), LocalNumber(Format("%.1f", SynodicPeriod)),
                          LocalNumber(Days(std::llabs(row.difference))), LocalNumber(Format("%.4f", row.distance))}));
  } else if (!State.LargeEarth) {
    lines.push_back(Tr("   (the large Earth, \"g\", carries the observer)"));
  } else {
    lines.push_back(Tr("   (once the observer has crossed a line)"));
  }
}

// The picture's sizes against the real ones.
void AddScale(std::vector<std::string>& lines, PageDetail detail) {
  const double earth = State.EarthRadiusWorld;
  if (detail == PageDetail::Full) lines.push_back("");
  using languages::LocalNumber;
  // TRANSLATORS: each line of the page a line of its own ("\n"), none longer.
  AddLines(lines, Fill(Tr(" In the picture the Earth's radius is %1$s AU, so\n the Sun, 1 AU away, is %2$s drawn Earth radii away."),
                       {LocalNumber(Format("%.4f", earth)), LocalNumber(Format("%.1f", 1 / earth))}));
  AddLines(lines, Fill(Tr(" In reality 1 AU is about 23,480 Earth radii: the Earth\n is drawn %1$s times too large, the Sun %2$s times."),
                       {Format("%.0f", earth * kEarthRadiiPerAu),
                        Format("%.0f", State.SunRadiusWorld * kEarthRadiiPerAu / kSunInEarthRadii)}));
}

}  // namespace

void AddLines(std::vector<std::string>& lines, const std::string& text) {
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); ; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return;
    start = end + 1;
  }
}

std::vector<std::string> ContactTableLines(PageDetail detail) {
  if (RealSkyShown()) return RealSkyContactLines(detail);
  std::vector<std::string> lines = {Tr("Korbalind: contact times and the Sun's distance")};
  if (detail == PageDetail::Full) lines.push_back("");
  lines.insert(lines.end(), {Heading(0), Heading(1), Heading(2)});
  const std::vector<Transit> transits = Transits();
  const std::vector<Measurement> measurements = Measurements();
  const Measurement* example = nullptr;
  const int last = static_cast<int>(transits.size());
  bool unobserved = false;  // a row without the observer's time
  for (int n = std::max(1, last - 1); n <= last; ++n) {
    const Transit& transit = transits[static_cast<std::size_t>(n - 1)];
    if (transit.in) unobserved |= AddRows(lines, n, true, *transit.in, measurements, example);
    if (transit.out) unobserved |= AddRows(lines, n, false, *transit.out, measurements, example);
  }
  if (last == 0) lines.push_back(Tr(" no transit yet: \"n\" runs to the next one"));
  if (unobserved) lines.push_back(Tr(" -: no observer's time (the small Earth has no observer)"));
  AddWorkedExample(lines, example, detail);
  AddScale(lines, detail);
  if (detail == PageDetail::Full) {
    lines.push_back("");
    lines.push_back(Tr(" \"s\" saves this page and its numbers; other keys go back"));
  }
  return lines;
}

std::string ContactsCsv() {
  if (RealSkyShown()) return RealSkyContactsCsv();
  std::string csv = "transit,line,centre_t_d,observer_t_d,delta_t_d,baseline_au,distance_au,period_d\n";
  for (const Measurement& m : Measurements()) {
    if (m.transit == 0) {
      csv += Format(",,,%s,,,,%.1f\n", Days(Thousandths(ShownTime(m.observer.modelTime))).c_str(), SynodicPeriod);
      continue;
    }
    const ShownRow row = Shown(m);
    csv += Format("%d,%s,%s,%s,%s,%.5f,%.5f,%.1f\n", m.transit, m.entering ? "in" : "out", Days(row.centre).c_str(),
                  Days(row.observer).c_str(), Days(row.difference).c_str(), row.offset, row.distance, SynodicPeriod);
  }
  return csv;
}

std::string ContactsTsv() {
  std::string tsv = ContactsCsv();
  std::replace(tsv.begin(), tsv.end(), ',', '\t');
  return languages::LocalNumber(tsv);
}

std::string CopiedText() { return State.ContactTableShown ? ContactsTsv() : std::string(); }

void ShowContactTable() {
  const std::vector<std::string> full = ContactTableLines(PageDetail::Full);
  ShowPageOfLines(PageFits(full) ? full : ContactTableLines(PageDetail::Compact));
}

}  // namespace Simulation
