// The class's pages on the projector.  Both are text pages of the window
// (any key or click takes them away) with a drawing beside the text: the
// QR code, or the plots of the two lines.
#include "ProjectorPages.h"

#include "kernel/KernGraf.h"
#include "languages/CsvText.h"
#include "languages/Translation.h"
#include "languages/Utf8.h"

#include <qrcodegen.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace classroom {

using languages::Fill;
using languages::Tr;

namespace {

// Font sizes a class's page tries, largest first: the join page is read
// from the back of the room.
constexpr int kSizes[] = {72, 60, 48, 40, 32, 28, 24, 20, 18, 16, 14, 12, 10, 9, 8};

// The largest size at which `lines` fit into `width` pixels and the
// screen's height.
int FittingSize(const std::vector<std::string>& lines, int width, int largest) {
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, KernGraf::TextLength(line));
  for (const int size : kSizes) {
    if (size > largest) continue;
    KernGraf::SetFont("Courier", size, 0);
    const bool across = static_cast<long>(longest + 2) * KernGraf::CharWidth <= width;
    const bool down = static_cast<long>(lines.size() + 2) * KernGraf::CharHeight <= KernGraf::MaxY();
    if (across && down) return size;
  }
  return kSizes[std::size(kSizes) - 1];
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return languages::LocalNumber(text);
}

// A QR code of `text` in the square at (left, top) of `side` pixels, with
// its quiet zone of four modules in white.
void DrawQrCode(const std::string& text, int left, int top, int side) {
  using namespace KernGraf;
  const qrcodegen::QrCode code = qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
  const int modules = code.getSize();
  const int module = side / (modules + 8);
  if (module < 2) return;  // too small to be read: left out
  const int origin = (side - module * modules) / 2;
  SetFill(255, ColorBlack, ColorBlack);
  for (int y = 0; y < modules; ++y)
    for (int x = 0; x < modules; ++x)
      if (code.getModule(x, y)) FillBar(left + origin + x * module, top + origin + y * module, module, module);
}

const char* LineName(Line line) { return line == Line::In ? "in" : "out"; }

// One line's Sun's distance, as large as the back of the room needs it.
std::string LargeFitLine(Line line, const LineFit& fit) {
  if (!fit.fitted) return Fill(Tr("%s: too few places"), {LineName(line)});
  return Fill(Tr("%1$s: r = %2$s ± %3$s AU"),
              {LineName(line), Format("%.3f", fit.sunDistance), Format("%.3f", fit.uncertainty)});
}

// What the large line rests on, and what it is to be compared with, in
// type read from the back of the room too.
std::string MediumFitLine(const LineFit& fit) {
  if (!fit.fitted)
    return Fill(Tr("reports from %s places: a line needs 3 places at least"), {std::to_string(fit.places)});
  return Fill(Tr("%1$s places; r0 = %2$s AU; the model: 1 AU"), {std::to_string(fit.places), Format("%.4f", fit.exactDistance)});
}

// About `count` round values from `low` to `high`: steps of 1, 2 or 5
// times a power of ten.
std::vector<double> Ticks(double low, double high, int count) {
  const double rough = (high - low) / count;
  const double power = std::pow(10, std::floor(std::log10(rough)));
  double step = power;
  for (const double m : {2.0, 5.0, 10.0})
    if (step < rough) step = m * power;
  std::vector<double> ticks;
  for (double v = std::ceil(low / step) * step; v <= high + step * 1e-9; v += step) ticks.push_back(std::abs(v) < step * 1e-9 ? 0 : v);
  return ticks;
}

// The decimals that tell ticks `step` apart.
std::string TickText(double value, double step) {
  const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  char format[16];
  std::snprintf(format, sizeof format, "%%.%df", decimals);
  return Format(format, value);
}

// One line's plot in the box: the times against the distances on axes with
// ticks, the fitted line, and the reports far off it in red.
void DrawPlot(const Results& results, Line line, int left, int top, int width, int height) {
  using namespace KernGraf;
  std::vector<const ResultRow*> rows;
  for (const ResultRow& row : results.rows)
    if (row.line == line) rows.push_back(&row);
  SetFill(255, ColorWhite, ColorBlack);
  FillBar(left, top, width, height);
  SetTextAlign(0, 0);
  // Below the frame's top edge, which the text's white cell would cover.
  DrawText(left + CharWidth / 2, top + CharHeight + 2, Fill(Tr("%s: t against d"), {LineName(line)}), ColorBlack);
  if (rows.empty()) return;
  double dLow = rows[0]->distance, dHigh = dLow, tLow = rows[0]->time, tHigh = tLow;
  for (const ResultRow* r : rows) {
    dLow = std::min(dLow, r->distance), dHigh = std::max(dHigh, r->distance);
    tLow = std::min(tLow, r->time), tHigh = std::max(tHigh, r->time);
  }
  // A little room round the points, so that none stands on the frame.
  const double dSpan = std::max(dHigh - dLow, 1e-4), tSpan = std::max(tHigh - tLow, 0.1);
  dLow -= dSpan / 20, dHigh += dSpan / 20, tLow -= tSpan / 20, tHigh += tSpan / 20;
  // The plot's area: the t axis's labels at its left and its name above,
  // the d axis's labels below and its name at its end.
  const std::string tName = Tr("t (days)"), dName = Tr("d (AU)");
  const int areaLeft = left + 7 * CharWidth, areaRight = left + width - static_cast<int>(TextLength(dName) + 2) * CharWidth;
  const int areaTop = top + 3 * CharHeight, areaBottom = top + height - 2 * CharHeight;
  if (areaRight - areaLeft < 4 * CharWidth || areaBottom - areaTop < 2 * CharHeight) return;
  const auto x = [&](double d) { return areaLeft + static_cast<int>(std::lround((d - dLow) / (dHigh - dLow) * (areaRight - areaLeft))); };
  const auto y = [&](double t) { return areaBottom - static_cast<int>(std::lround((t - tLow) / (tHigh - tLow) * (areaBottom - areaTop))); };
  DrawLine(areaLeft, areaTop, areaLeft, areaBottom, ColorBlack);
  DrawLine(areaLeft, areaBottom, areaRight, areaBottom, ColorBlack);
  const int tick = std::max(CharWidth / 2, 3);
  const std::vector<double> tTicks = Ticks(tLow, tHigh, 5), dTicks = Ticks(dLow, dHigh, 4);
  for (const double t : tTicks) {
    DrawLine(areaLeft - tick, y(t), areaLeft, y(t), ColorBlack);
    const std::string text = TickText(t, tTicks.size() > 1 ? tTicks[1] - tTicks[0] : 1);
    DrawText(areaLeft - tick - CharWidth / 2 - static_cast<int>(TextLength(text)) * CharWidth, y(t) + CharHeight / 2, text, ColorBlack);
  }
  for (const double d : dTicks) {
    DrawLine(x(d), areaBottom, x(d), areaBottom + tick, ColorBlack);
    const std::string text = TickText(d, dTicks.size() > 1 ? dTicks[1] - dTicks[0] : 1);
    DrawText(x(d) - static_cast<int>(TextLength(text)) * CharWidth / 2, areaBottom + tick + CharHeight, text, ColorBlack);
  }
  DrawText(left + CharWidth / 2, areaTop - CharHeight / 2, tName, ColorBlack);
  DrawText(areaRight + CharWidth, areaBottom + CharHeight / 3, dName, ColorBlack);
  const LineFit& fit = results.lines[static_cast<int>(line)];
  if (fit.fitted) {
    DrawLine(x(dLow), y(fit.intercept + fit.slope * dLow), x(dHigh), y(fit.intercept + fit.slope * dHigh), ColorBlue);
  }
  const int dot = std::max(CharWidth / 2, 4);
  for (const ResultRow* r : rows) {
    const int color = r->farOff ? ColorRed : ColorBlack;
    SetFill(255, color, color);
    FillBar(x(r->distance) - dot / 2, y(r->time) - dot / 2, dot, dot);
  }
}

}  // namespace

std::string AddressWithKey(const std::string& address, const std::string& key) {
  return key.empty() ? address : address + "#k=" + key;
}

namespace {

// The students of the page to join, as they came, in as many columns as
// the width holds and as many rows as fit from `y` to `bottom`: each name
// with what it has timed, the picked one marked, the removed ones grey.
// Where not all fit, the rows round the picked one, and how many more.
void DrawStudentList(const JoinInfo& info, int left, int width, int y, int bottom) {
  using namespace KernGraf;
  const int count = static_cast<int>(info.students.size());
  if (count == 0) return;
  std::size_t name = 1, timed = 1;
  for (const ListedStudent& s : info.students) {
    name = std::max(name, TextLength(s.name));
    timed = std::max(timed, TextLength(s.timed));
  }
  const std::string removed = Tr("removed");
  timed = std::max(timed, TextLength(removed));
  const int column = static_cast<int>(name + timed + 5) * CharWidth;
  const int columns = std::max(1, width / column);
  const int rows = std::max(1, (bottom - y) / CharHeight);
  const int shown = columns * rows;
  // A page of the list at a time, the one that holds the picked student.
  const int first = info.picked < 0 ? 0 : info.picked / shown * shown;
  for (int i = first; i < std::min(count, first + shown); ++i) {
    const ListedStudent& s = info.students[static_cast<std::size_t>(i)];
    const int x = left + (i - first) / rows * column;
    const int row = y + ((i - first) % rows + 1) * CharHeight;
    const int color = s.removed ? ColorDarkGray : i == info.picked ? ColorBlue : ColorBlack;
    if (i == info.picked) DrawText(x, row, ">", ColorBlue);
    // The name apart from the marks: a name written right to left takes
    // none of them into its own direction.
    DrawText(x + 2 * CharWidth, row, s.name, color);
    const std::string marks = s.removed ? removed : s.timed.empty() ? "-" : s.timed;
    DrawText(x + static_cast<int>(name + 3) * CharWidth, row, marks, s.removed ? ColorDarkGray : color);
  }
  if (count > first + shown || first > 0)
    DrawText(left, bottom + CharHeight, Fill(Tr("students %1$s to %2$s of %3$s"), {std::to_string(first + 1),
                                              std::to_string(std::min(count, first + shown)), std::to_string(count)}),
             ColorBlack);
}

}  // namespace

void DrawJoinPage(const JoinInfo& info) {
  using namespace KernGraf;
  // What is read from the back of the room, the addresses, the code and
  // how many joined, in type as large as fits; the words around them
  // smaller, the students as they come below, the teacher's keys at the
  // foot of the screen.
  std::vector<std::string> large;
  for (const std::string& address : info.addresses) large.push_back(address);
  if (info.addresses.empty()) large.push_back(Tr("(this machine has no network)"));
  large.push_back(Fill(Tr("Class code: %s"), {info.code}));
  large.push_back(Fill(Tr("Joined: %s"), {std::to_string(info.joined)}));
  const std::string state = info.lettingIn ? Tr("The closed class takes one more student now.")
                            : info.locked  ? Tr("The class takes no new students (\"l\": open it again; \"y\": one more).")
                                           : Tr("\"l\": no new students from now on");
  const std::string times = info.released ? Tr("The model's times are on the students' devices.")
                                          : Tr("\"o\": the model's times to the students' devices, once all have timed");
  const std::vector<std::string> small = {
      Tr("Korbalind: the class measures together"), info.takenUp, Tr("Open this address on a tablet or a phone:"), state,
      times, Tr("Up, Down: pick a student; \"x\": remove them, or take them back; \"f\": a fresh code"),
      Tr("\"j\", Esc or a click: back to the lesson; \"k\": the results")};
  // What the teacher must know now, in red above the keys.
  std::vector<std::string> notices;
  if (info.heldBackJoins > 0)
    notices.push_back(Fill(Tr("Joins are coming fast from one address (%1$s): %2$s held back, each in its turn."),
                           {info.heldBackFrom, std::to_string(info.heldBackJoins)}));
  if (info.codeWornOut)
    notices.push_back(Tr("Wrong codes have worn out the class code for now: the QR code still joins; \"f\": a fresh code."));
  const int qrSide = std::min(MaxX() * 2 / 5, MaxY() - 2 * CharHeight);
  const int textWidth = MaxX() - qrSide;
  std::vector<std::string> fitted = small;
  fitted.insert(fitted.end(), notices.begin(), notices.end());
  const int smallSize = FittingSize(fitted, textWidth, 24);
  SetFont("Courier", smallSize, 0);
  const int footLines = 4 + static_cast<int>(notices.size());
  const int smallRows = (footLines + 5) * CharHeight;  // the small lines and the gaps between
  // The large lines in the width the QR code leaves and the height the
  // small lines leave, with half a row between them.
  int largeSize = smallSize;
  std::size_t longest = 0;
  for (const std::string& line : large) longest = std::max(longest, TextLength(line) + 2);
  for (const int size : kSizes) {
    SetFont("Courier", size, 1);
    const bool across = static_cast<long>(longest + 1) * CharWidth <= textWidth;
    const bool down = static_cast<long>(large.size() * 3 / 2 + 1) * CharHeight + smallRows <= MaxY();
    if (across && down) {
      largeSize = std::max(size, smallSize);
      break;
    }
  }
  SetFont("Courier", smallSize, 0);
  MoveTextCursor(CharWidth, 0);
  ShowTextLines({small[0], small[1], small[2]}, smallSize);
  int y = TextCursorY;
  SetFont("Courier", largeSize, 1);
  for (std::size_t i = 0; i + 2 < large.size(); ++i) DrawText(CharWidth, y += CharHeight, "  " + large[i], ColorBlue);
  y += CharHeight / 2;
  DrawText(CharWidth, y += CharHeight, large[large.size() - 2], ColorBlack);
  y += CharHeight / 2;
  DrawText(CharWidth, y += CharHeight, large.back(), info.locked ? ColorRed : ColorBlack);
  // What the students do, step by step, in the room below, as large as it
  // fits between the count and the teacher's keys; once students come, in
  // small type above the list of them.
  const std::vector<std::string> steps = {Tr("1. Open the address, or scan the code."),
                                          Tr("2. Type the class code and your first name."),
                                          info.sky ? Tr("3. Step with Up and Down; at each contact on the rim press \"contact\".")
                                                   : Tr("3. Step with Up and Down; at each crossing press \"contact\".")};
  SetFont("Courier", smallSize, 0);
  const int footTop = MaxY() - CharHeight / 2 - footLines * CharHeight;
  const int room = footTop - y;
  int stepSize = smallSize;
  for (const int size : kSizes) {
    if (size > largeSize * 2 / 3 || !info.students.empty()) continue;
    SetFont("Courier", size, 1);
    std::size_t widest = 0;
    for (const std::string& step : steps) widest = std::max(widest, TextLength(step) + 2);
    if (static_cast<long>(widest) * CharWidth <= textWidth && static_cast<long>(steps.size() * 3 / 2 + 1) * CharHeight <= room) {
      stepSize = std::max(size, smallSize);
      break;
    }
  }
  SetFont("Courier", stepSize, info.students.empty() ? 1 : 0);
  y += CharHeight / 2;
  for (const std::string& step : steps) DrawText(CharWidth, y += CharHeight * 3 / 2, step, ColorBlack);
  SetFont("Courier", smallSize, 0);
  y += CharHeight / 2;
  DrawStudentList(info, CharWidth, textWidth - CharWidth, y, footTop - CharHeight);
  // The teacher's keys at the foot of the screen, what must be known now
  // above them.
  int foot = footTop;
  for (const std::string& notice : notices) DrawText(CharWidth, foot += CharHeight, notice, ColorRed);
  DrawText(CharWidth, foot += CharHeight, small[3], info.locked ? ColorRed : ColorBlack);
  DrawText(CharWidth, foot += CharHeight, small[4], ColorBlack);
  DrawText(CharWidth, foot += CharHeight, small[5], ColorBlack);
  DrawText(CharWidth, foot += CharHeight, small[6], ColorBlack);
  if (!info.addresses.empty())
    DrawQrCode(AddressWithKey(info.addresses.front(), info.key), MaxX() - qrSide, (MaxY() - qrSide) / 2, qrSide);
}

int DrawReportTable(const std::string& heading, const std::vector<std::string>& names,
                    const std::vector<std::string>& numbers, bool picking, int picked, int y, int rowHeight) {
  using namespace KernGraf;
  // As far as the screen holds it, round the picked row, the teacher's
  // keys below it; the CSV holds every row.
  const int rowsShown = std::max((MaxY() - y) / rowHeight - 3, 1);
  const int reports = static_cast<int>(names.size());
  const int first = std::clamp(picked - rowsShown / 2, 0, std::max(reports - rowsShown, 0));
  DrawText(CharWidth, y += rowHeight, heading, ColorBlack);
  for (int i = first; i < std::min(first + rowsShown, reports); ++i) {
    y += rowHeight;
    // The picked row stands out: in blue, with a mark before it.
    if (i == picked) DrawText(0, y, ">", ColorBlue);
    const int color = i == picked ? ColorBlue : ColorBlack;
    const std::size_t at = static_cast<std::size_t>(i);
    DrawText(CharWidth, y, names[at], color);
    DrawText(CharWidth * (1 + static_cast<int>(kMaxNameCharacters)), y, numbers[at], color);
  }
  if (reports > rowsShown)
    DrawText(CharWidth, y += rowHeight, Fill(Tr("... %s reports in all: \"s\" saves every report as CSV"),
                                             {std::to_string(reports)}), ColorBlack);
  if (picking && reports > 0)
    DrawText(CharWidth, y += rowHeight, Tr("Up, Down: pick a report; \"x\": remove it; \"X\": remove its student"),
             ColorBlack);
  return y;
}

std::string WaitingLine(const std::vector<std::string>& waiting, std::size_t columns) {
  if (waiting.empty()) return {};
  const std::string head = Fill(Tr("not reported yet (%s):"), {std::to_string(waiting.size())});
  std::string line = head;
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    const std::string more = line + (i == 0 ? " " : ", ") + waiting[i];
    // Room kept for the mark that more follow.
    if (languages::CharacterCount(more) + (i + 1 < waiting.size() ? 5 : 0) > columns) return line + ", ...";
    line = more;
  }
  return line;
}

void DrawResultsPage(const Results& results, bool picking, int picked, const std::vector<std::string>& waiting) {
  using namespace KernGraf;
  int farOff = 0;
  for (const ResultRow& row : results.rows) farOff += row.farOff;
  // The Sun's distance from each line, read from the back of the room, in
  // type three times the table's, across the screen's width; below, the
  // table at the left and the plots at the right.
  const std::vector<std::string> large = {LargeFitLine(Line::In, results.lines[0]), LargeFitLine(Line::Out, results.lines[1])};
  const std::vector<std::string> medium = {MediumFitLine(results.lines[0]), MediumFitLine(results.lines[1])};
  const std::vector<std::string> small = {
      Tr("r = P / (2 pi k), k the slope of t against d; \u00B1 its 95 % range; r0: what exact timings at the same places "
         "give"),
      Fill(Tr("%1$s reports in the fits; * far off its line: %2$s"),
           {std::to_string(results.lines[0].used + results.lines[1].used), std::to_string(farOff)})};
  // TRANSLATORS: the heading of the results' table; keep the columns' widths.
  const std::string heading = Tr("name                     place  line   t (d)     d (AU)");
  // A row's name and its numbers are drawn apart, so that a name written
  // right to left takes none of the columns into its own direction.
  std::vector<std::string> numbers;
  for (const ResultRow& row : results.rows) {
    char text[96];
    std::snprintf(text, sizeof text, " %5d  %-4s %8.3f  %9.5f %s", row.place, LineName(row.line), row.time,
                  row.distance, row.farOff ? "*" : "");
    numbers.push_back(languages::LocalNumber(text));
  }
  const int plotWidth = MaxX() * 2 / 5;
  // The large type as large as fits the width, the small and the table's a
  // third of it at most.
  int largeSize = FittingSize(large, MaxX(), kSizes[0]);
  const int mediumSize = FittingSize(medium, MaxX(), largeSize * 2 / 3);
  // The table's rows are as wide as its heading; as many as the screen holds
  // are shown.
  int size = std::min(FittingSize({heading}, MaxX() - plotWidth, 24), FittingSize(small, MaxX(), 24));
  while (size > largeSize / 3 && size > kSizes[std::size(kSizes) - 1]) size = *std::find_if(std::begin(kSizes), std::end(kSizes), [&](int s) { return s < size; });
  SetFont("Courier", largeSize, 1);
  const int largeHeight = CharHeight;
  SetFont("Courier", mediumSize, 1);
  const int mediumHeight = CharHeight, mediumIndent = 2 * CharWidth;
  SetFont("Courier", size, 0);
  const int rowHeight = std::max(CharHeight, 1);
  // The page with its title; the rest drawn on it row by row.
  MoveTextCursor(CharWidth, 0);
  ShowTextLines({Tr("Korbalind: the class's results")}, size);
  int y = 2 * rowHeight;
  for (int i = 0; i < 2; ++i) {
    SetFont("Courier", largeSize, 1);
    DrawText(CharWidth, y += largeHeight, large[i], ColorBlue);
    SetFont("Courier", mediumSize, 1);
    DrawText(mediumIndent, y += mediumHeight, medium[i], ColorBlack);
    y += mediumHeight / 4;
  }
  SetFont("Courier", size, 0);
  DrawText(CharWidth, y += rowHeight, small[0], ColorBlack);
  DrawText(CharWidth, y += rowHeight, small[1], ColorBlack);
  const std::string waitingLine = WaitingLine(waiting, static_cast<std::size_t>(std::max(MaxX() / std::max(CharWidth, 1) - 2, 20)));
  if (!waitingLine.empty()) DrawText(CharWidth, y += rowHeight, waitingLine, ColorRed);
  y += rowHeight / 2;
  const int plotTop = y + rowHeight / 2;
  std::vector<std::string> names;
  for (const ResultRow& row : results.rows) names.push_back(row.name);
  DrawReportTable(heading, names, numbers, picking, picked, y, rowHeight);
  const int plotHeight = (MaxY() - plotTop - rowHeight) / 2;
  // The plots' words smaller than the table's, to leave the plots room.
  SetFont("Courier", std::max(size * 3 / 4, 10), 0);
  DrawPlot(results, Line::In, MaxX() - plotWidth, plotTop, plotWidth - CharWidth, plotHeight);
  DrawPlot(results, Line::Out, MaxX() - plotWidth, plotTop + plotHeight + rowHeight, plotWidth - CharWidth, plotHeight);
}

std::string ResultsCsv(const Results& results) {
  // UTF-8 with its byte-order mark, by which a spreadsheet reads the names'
  // accents; one table: a report a row, then each line's fit, its r with
  // the 95 % range and r0 in columns of their own.
  std::string csv = "\xEF\xBB\xBF" "name,place,line,t (d),d (AU),far off,r (AU),r low (AU),r high (AU),r0 (AU)\n";
  for (const ResultRow& row : results.rows) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ",%d,%s,%.6f,%.8f,%s,,,,\n", row.place, LineName(row.line), row.time,
                  row.distance, row.farOff ? "yes" : "no");
    csv += languages::CsvField(row.name) + numbers;
  }
  for (const Line line : {Line::In, Line::Out}) {
    const LineFit& fit = results.lines[static_cast<int>(line)];
    char numbers[192] = ",,,,,,,\n";
    if (fit.fitted)
      std::snprintf(numbers, sizeof numbers, ",%.6f,,,%.6f,%.6f,%.6f,%.6f\n", fit.intercept, fit.sunDistance,
                    fit.sunDistance - fit.uncertainty, fit.sunDistance + fit.uncertainty, fit.exactDistance);
    csv += std::string("fit,,") + LineName(line) + numbers;
  }
  return csv;
}

}  // namespace classroom
