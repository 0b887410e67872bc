// The class's pages on the projector.  Both are text pages of the window
// (any key or click takes them away) with a drawing beside the text: the
// QR code, or the plots of the two lines.
#include "ProjectorPages.h"

#include "kernel/KernGraf.h"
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

// The summary of one line's fit.
std::string FitLine(Line line, const LineFit& fit) {
  if (!fit.fitted) return Fill(Tr("%s: too few reports for a line"), {LineName(line)});
  const std::string range = fit.uncertainty > 0 ? " " + Fill(Tr("+- %s AU"), {Format("%.3f", fit.uncertainty)}) : "";
  return Fill(Tr("%1$s: r = %2$s AU%3$s from %4$s reports (the model: 1 AU)"),
              {LineName(line), Format("%.3f", fit.sunDistance), range, std::to_string(fit.used)});
}

// One line's plot in the box: the times against the distances, the fitted
// line, and the reports far off it in red.
void DrawPlot(const Results& results, Line line, int left, int top, int width, int height) {
  using namespace KernGraf;
  std::vector<const ResultRow*> rows;
  for (const ResultRow& row : results.rows)
    if (row.line == line) rows.push_back(&row);
  SetFill(255, ColorWhite, ColorBlack);
  FillBar(left, top, width, height);
  SetTextAlign(0, 0);
  // Below the frame's top edge, which the text's white cell would cover.
  DrawText(left + 4, top + CharHeight + 2, Fill(Tr("%s: t against d"), {LineName(line)}), ColorBlack);
  if (rows.empty()) return;
  double dLow = rows[0]->distance, dHigh = dLow, tLow = rows[0]->time, tHigh = tLow;
  for (const ResultRow* r : rows) {
    dLow = std::min(dLow, r->distance), dHigh = std::max(dHigh, r->distance);
    tLow = std::min(tLow, r->time), tHigh = std::max(tHigh, r->time);
  }
  const double dSpan = std::max(dHigh - dLow, 1e-6), tSpan = std::max(tHigh - tLow, 1e-3);
  const int margin = 2 * CharHeight;
  const auto x = [&](double d) { return left + margin + static_cast<int>((d - dLow) / dSpan * (width - 2 * margin)); };
  const auto y = [&](double t) { return top + height - margin - static_cast<int>((t - tLow) / tSpan * (height - 3 * margin)); };
  DrawText(left + 4, top + 2 * CharHeight + 2, Fill("t: %s .. %s d", {Format("%.1f", tLow), Format("%.1f", tHigh)}),
           ColorBlack);
  const LineFit& fit = results.lines[static_cast<int>(line)];
  if (fit.fitted) {
    DrawLine(x(dLow), y(fit.intercept + fit.slope * dLow), x(dHigh), y(fit.intercept + fit.slope * dHigh), ColorBlue);
  }
  for (const ResultRow* r : rows) {
    const int color = r->farOff ? ColorRed : ColorBlack;
    SetFill(255, color, color);
    FillBar(x(r->distance) - 3, y(r->time) - 3, 6, 6);
  }
  DrawText(left + 4, top + height - 4, Fill("d: %s .. %s AU", {Format("%.4f", dLow), Format("%.4f", dHigh)}), ColorBlack);
}

// A name in a CSV field: quoted, and with a leading sign that a
// spreadsheet would take for a formula made harmless.
std::string CsvField(const std::string& text) {
  std::string field = text;
  if (!field.empty() && std::string("=+-@").find(field[0]) != std::string::npos) field.insert(0, 1, '\'');
  std::string quoted = "\"";
  for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

void DrawJoinPage(const JoinInfo& info) {
  using namespace KernGraf;
  // What is read from the back of the room, the addresses and the code, in
  // type as large as fits; the words around them smaller.
  std::vector<std::string> large;
  for (const std::string& address : info.addresses) large.push_back(address);
  if (info.addresses.empty()) large.push_back(Tr("(this machine has no network)"));
  large.push_back(Fill(Tr("Class code: %s"), {info.code}));
  const std::vector<std::string> small = {Tr("Korbalind: the class measures together"), "",
                                          Tr("Open this address on a tablet or a phone:"),
                                          Fill(Tr("Joined: %s"), {std::to_string(info.joined)}),
                                          Tr("Any key: back to the lesson; \"j\": this page again")};
  const int qrSide = std::min(MaxX() * 2 / 5, MaxY() - 2 * CharHeight);
  const int textWidth = MaxX() - qrSide;
  const int smallSize = FittingSize(small, textWidth, 24);
  SetFont("Courier", smallSize, 0);
  const int smallRows = 8 * CharHeight;  // the small lines and the gaps between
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
  for (std::size_t i = 0; i + 1 < large.size(); ++i) DrawText(CharWidth, y += CharHeight, "  " + large[i], ColorBlue);
  y += CharHeight / 2;
  DrawText(CharWidth, y += CharHeight, large.back(), ColorBlack);
  SetFont("Courier", smallSize, 0);
  DrawText(CharWidth, y += 2 * CharHeight, small[3], ColorBlack);
  DrawText(CharWidth, y += 2 * CharHeight, small[4], ColorBlack);
  if (!info.addresses.empty()) DrawQrCode(info.addresses.front(), MaxX() - qrSide, (MaxY() - qrSide) / 2, qrSide);
}

void DrawResultsPage(const Results& results) {
  using namespace KernGraf;
  int farOff = 0;
  for (const ResultRow& row : results.rows) farOff += row.farOff;
  std::vector<std::string> lines = {Tr("Korbalind: the class's results"), "", FitLine(Line::In, results.lines[0]),
                                    FitLine(Line::Out, results.lines[1])};
  lines.push_back(Fill(Tr("r = P / (2 pi k), k the slope of t against d; * far off its line: %s"),
                       {std::to_string(farOff)}));
  lines.push_back("");
  // TRANSLATORS: the heading of the results' table; keep the columns' widths.
  lines.push_back(Tr("name                     place  line   t (d)     d (AU)"));
  const std::size_t tableStart = lines.size();
  for (const ResultRow& row : results.rows) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " %5d  %-4s %8.3f  %9.5f %s", row.place, LineName(row.line), row.time,
                  row.distance, row.farOff ? "*" : "");
    lines.push_back(languages::PadToWidth(row.name, kMaxNameCharacters) + languages::LocalNumber(numbers));
  }
  // The table as far as the screen holds it at a readable size; the CSV
  // holds every row.
  const int plotWidth = MaxX() * 2 / 5;
  const int size = FittingSize(lines, MaxX() - plotWidth, 24);
  SetFont("Courier", size, 0);
  const std::size_t rowsShown = static_cast<std::size_t>(std::max(MaxY() / std::max(CharHeight, 1) - 2, 0));
  if (lines.size() > rowsShown && rowsShown > tableStart + 1) {
    const std::size_t left = lines.size() - (rowsShown - 1);
    lines.resize(rowsShown - 1);
    lines.push_back(Fill(Tr("... and %s more: \"s\" saves every report as CSV"), {std::to_string(left)}));
  }
  MoveTextCursor(CharWidth, 0);
  ShowTextLines(lines, size);
  const int plotHeight = (MaxY() - 3 * CharHeight) / 2;
  SetFont("Courier", 12, 0);
  DrawPlot(results, Line::In, MaxX() - plotWidth, CharHeight, plotWidth - CharWidth, plotHeight);
  DrawPlot(results, Line::Out, MaxX() - plotWidth, 2 * CharHeight + plotHeight, plotWidth - CharWidth, plotHeight);
}

std::string ResultsCsv(const Results& results) {
  std::string csv = "name,place,line,t (d),d (AU),far off\n";
  for (const ResultRow& row : results.rows) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ",%d,%s,%.6f,%.8f,%s\n", row.place, LineName(row.line), row.time, row.distance,
                  row.farOff ? "yes" : "no");
    csv += CsvField(row.name) + numbers;
  }
  csv += "\nline,reports in the fit,k (d/AU),r (AU),+- (AU)\n";
  for (const Line line : {Line::In, Line::Out}) {
    const LineFit& fit = results.lines[static_cast<int>(line)];
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%s,%d,%.6f,%.6f,%.6f\n", LineName(line), fit.used, fit.slope, fit.sunDistance,
                  fit.uncertainty);
    csv += numbers;
  }
  return csv;
}

}  // namespace classroom
