// One picture of the animation.  The screen is never cleared between
// pictures: each call paints the previous bodies and shadow over in white,
// from the positions the state record still holds, then draws the new ones.
#include "Simulation.h"
#include "SkyDevice.h"

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "kernel/Rounding.h"
#include "languages/Translation.h"
#include "languages/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace Simulation {

using languages::N_;
using languages::Tr;

namespace {

// The help lines' red: dark enough to read against the white by 5.9:1
// (WCAG's 4.5:1 for text; the named light red gives 3.9:1).  A palette
// entry of the simulation's own, above the sixteen named ones.
constexpr int kHelpLineEntry = 16 + 12;
constexpr canvas::DeviceColor kHelpLineRed = canvas::MakeDeviceColor(200, 20, 20);

const char* const kTitle = "Korbalind";
const char* const kSubTitle =
    N_("(for an understanding of the contact time method of determining the distance to the Sun)");
const char* const kCreditLine = N_("Korbalind, made by its authors for astronomy lessons");

// The help lines at the bottom: a key and what it does, item by item, in
// two lines.
struct HelpItem {
  const char* key;
  const char* meaning;
};
constexpr HelpItem kHelpLine1[] = {{"r", N_("sideric/synodic")},      {"z", N_("shadow on/off")},
                                   {"->", N_("quicker")},             {"<-", N_("slower")},
                                   {"e", N_("single step on/off")},   {"0", N_("t=0")}};
constexpr HelpItem kHelpLine2[] = {{"-", N_("direction of time")},
                                   {"g", N_("Earth large/small")},
                                   {"s", N_("saving a picture")},
                                   // TRANSLATORS: the key Ctrl+C as the language's keyboards name it.
                                   {N_("Strg-C"), N_("program termination")}};

// The time line's size on a device that observes for a class, in points:
// its digits some 15 CSS pixels high.
constexpr int kClassTimePoints = 16;

// A device that observes for a class names its own keys, and only those.
constexpr HelpItem kClassDeviceLine1[] = {{N_("Up/Down"), N_("a step forward/back")}, {"-> <-", N_("the step")}};
constexpr HelpItem kClassDeviceLine2[] = {{"m", N_("magnifier")}, {"t", N_("contact")}};

// Where every other key is found, at the right of the view-mode line; the
// short form where the long one would reach the view-mode line.
const char* const kKeysHint = N_("\"h\": all keys, \"c\": contact times ");
const char* const kShortKeysHint = N_("\"h\": all keys ");

// Rows of the status lines, in lines of the 12-point font: under the time
// line at row 9.

using KernGraf::Point;

// Screen point of a world position.
Point ScreenPoint(const Mathe::Vector3& v) {
  return {Kern2Graf::WorldToScreenX(v.X), Kern2Graf::WorldToScreenY(v.Y)};
}

// 3v - 2a in 64 bits, held within the 32-bit range, so that a point
// clamped far away cannot overflow.
std::int32_t Extend(std::int64_t v, std::int64_t a) {
  const std::int64_t e = 3 * v - 2 * a;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(e, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The shadow's corner points: Venus's centre V, the Sun's rim points A and B
// at right angles to Venus's azimuth, and the far ends E and F of the lines
// from A and B through V.
struct Shadow {
  Point V, A, B, E, F;
};

Point RimPoint(double angle) {
  return {State.SunX + static_cast<int>(KernGraf::RoundHalfEven(State.SunRadius * std::cos(angle))),
          State.SunY - static_cast<int>(KernGraf::RoundHalfEven(State.SunRadius * std::sin(angle)))};
}

Shadow ComputeShadow() {
  Shadow s;
  s.V = ScreenPoint(State.VenusPos);
  const double az = State.VenusPolar.Azimuth;
  s.A = RimPoint(az + kPi / 2);
  s.B = RimPoint(az - kPi / 2);
  s.E = {Extend(s.V.x, s.A.x), Extend(s.V.y, s.A.y)};
  s.F = {Extend(s.V.x, s.B.x), Extend(s.V.y, s.B.y)};
  return s;
}

void Disc(const Point& centre, int radius) { ModulGraf::DrawEllipse(centre.x, centre.y, radius, radius); }

void Triangle(const Shadow& s) {
  const Point corners[3] = {s.V, s.E, s.F};
  KernGraf::FillPolygon(3, corners);
}

void ShadowLines(const Shadow& s, int color) {
  KernGraf::DrawLine(s.A.x, s.A.y, s.E.x, s.E.y, color);
  KernGraf::DrawLine(s.B.x, s.B.y, s.F.x, s.F.y, color);
}

// A line of help items: the key in quotes, a colon and its meaning, one
// after the other with commas between.
std::string HelpItemText(const HelpItem& item) {
  // TRANSLATORS: a key and what it does, in a help line: "r": sideric/synodic.
  return languages::Fill(Tr("\"%1$s\": %2$s"), {Tr(item.key), Tr(item.meaning)});
}

// One help line: the items after a blank each, with commas between, and
// one after the last where `moreFollow`.
std::string HelpLineOf(const std::vector<std::string>& items, std::size_t from, std::size_t to, bool moreFollow) {
  std::string line;
  for (std::size_t i = from; i < to; ++i) line += " " + items[i] + (i + 1 < to || moreFollow ? "," : "");
  return line;
}

// Lays `items` out in lines of at most `columns` characters, breaking only
// between items.
void AddWrappedLines(std::vector<std::string>& lines, const std::vector<std::string>& items, std::size_t columns,
                     bool moreFollow) {
  std::size_t from = 0;
  for (std::size_t to = 1; to <= items.size(); ++to) {
    const bool last = to == items.size();
    const bool nextFits = !last && languages::CharacterCount(HelpLineOf(items, from, to + 1, true)) <= columns;
    if (!last && nextFits) continue;
    lines.push_back(HelpLineOf(items, from, to, !last || moreFollow));
    from = to;
  }
}

std::vector<std::string> ItemTexts(const auto& items) {
  std::vector<std::string> texts;
  for (const HelpItem& item : items) texts.push_back(HelpItemText(item));
  return texts;
}

// How many characters of the current font a line of the screen holds.
std::size_t ScreenColumns() {
  return static_cast<std::size_t>(std::max(KernGraf::MaxX(), 0) / std::max(KernGraf::CharWidth, 1));
}

void DrawHeading(const std::string& viewMode) {
  using namespace KernGraf;
  SetFont("Courier", 12, 1);
  DrawText(0, 7 * CharHeight, viewMode, ColorBlack);
  const int viewModeEnd = static_cast<int>(TextLength(viewMode) + 1) * CharWidth;
  SetFont("Courier", 12, 0);
  // A class's device shows the page of contacts once the teacher released it.
  const bool contacts = !ObservesForAClass() || Class.released;
  const std::string longHint = Tr(contacts ? kKeysHint : kShortKeysHint);
  const std::string hint =
      viewModeEnd + static_cast<int>(TextLength(longHint)) * CharWidth <= MaxX() ? longHint : Tr(kShortKeysHint);
  SetTextAlign(2, 0);
  // A heading too long for the short hint beside it (the real sky's views
  // on a phone) stands alone: the row of keys has "h".
  if (viewModeEnd + static_cast<int>(TextLength(hint)) * CharWidth <= MaxX()) DrawText(MaxX(), 7 * CharHeight, hint, ColorBlack);
  SetFont("Courier", 16, 1);
  SetTextAlign(1, 0);
  DrawText(MaxX() / 2, CharHeight, kTitle, ColorBlack);
  SetFont("Courier", 12, 0);
  // On a narrow screen the two lines under the title break, into the rows
  // above the view-mode line (3 to 6); what does not fit there is left out.
  constexpr int kFirstRow = 3, kLastRow = 6;
  const std::size_t columns = ScreenColumns();
  int row = kFirstRow;
  for (const char* text : {kSubTitle, kCreditLine}) {
    const std::vector<std::string> lines = languages::WrapToColumns(Tr(text), columns);
    if (row + static_cast<int>(lines.size()) - 1 > kLastRow) break;
    for (const std::string& line : lines) DrawText(MaxX() / 2, row++ * CharHeight, line, ColorBlack);
  }
  SetTextAlign(0, 0);
}

// The help lines, the last at the bottom, in the light red that keeps them
// behind the picture.
void DrawHelpLines() {
  using namespace KernGraf;
  // Laid out again only when the width changed, not every picture.
  const std::size_t columns = static_cast<std::size_t>(std::max(MaxX(), 0) / std::max(CharWidth, 1));
  if (State.HelpLinesColumns != columns) {
    State.HelpLinesShown = HelpLines(columns);
    State.HelpLinesColumns = columns;
    // On a device that observes for a class, a screen too short for the
    // magnifier above them (a phone on its side, a small one upright) goes
    // without them: the row of keys below the picture says the same.
    if (ObservesForAClass() && !InsetFitsAboveHelpLines(State.HelpLinesShown.size())) State.HelpLinesShown.clear();
  }
  const std::vector<std::string>& lines = State.HelpLinesShown;
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) {
    DrawText(0, MaxY() - 2 - (count - 1 - i) * CharHeight, lines[static_cast<std::size_t>(i)], HelpLineColour());
  }
}

}  // namespace

int OwnColour(int entry, canvas::DeviceColor colour, int named) {
  if (!KernGraf::ColorMode) return named;
  KernGraf::ColorTable.Set(entry, colour);
  return entry;
}

int HelpLineColour() { return OwnColour(kHelpLineEntry, kHelpLineRed, KernGraf::ColorLightRed); }

void LoadOwnColours() {
  HelpLineColour();
  MagnifiedEarthColour();
}

namespace {

// Paints the previous picture's moving parts over in white.
void ErasePrevious() {
  using namespace KernGraf;
  SetFill(255, ColorWhite, ColorWhite);
  const Shadow previous = ComputeShadow();
  Disc(ScreenPoint(State.EarthPos), State.EarthRadius);
  Disc(ScreenPoint(State.ObserverPos), 2);
  Disc(previous.V, State.VenusRadius);
  ShadowLines(previous, ColorWhite);
  SetFill(255, ColorWhite, ColorWhite);
  if (State.ShadowDrawn) Triangle(previous);  // also just after "z" switched it off
  EraseMagnifier();
}

// Draws the bodies and the shadow at the positions now in the state record.
void DrawBodies() {
  using namespace KernGraf;
  const Shadow now = ComputeShadow();
  SetFill(255, ColorLightGray, ColorLightGray);
  if (State.ShadowOn) Triangle(now);
  State.ShadowDrawn = State.ShadowOn;
  SetFill(255, ColorLightBlue, ColorLightBlue);
  Disc(ScreenPoint(State.EarthPos), State.EarthRadius);
  if (ObserverMarkShown()) {
    SetFill(255, ColorLightRed, ColorLightRed);
    Disc(ScreenPoint(State.ObserverPos), 2);
    Disc(ScreenPoint(State.EarthPos), 1);
  }
  SetFill(255, ColorBlack, ColorBlack);
  Disc(now.V, State.VenusRadius);
  if (State.ShadowOn) ShadowLines(now, ColorBlack);
}

// The status lines: what differs from the start, then, for the first
// seconds of a run, what the options file gave, a piece a line.
// On a narrow screen a line too long breaks at blanks, in the current font.
std::vector<std::string> StatusLines() {
  std::vector<std::string> lines;
  const std::size_t columns = ScreenColumns();
  const auto add = [&](const std::string& line) {
    for (std::string& part : languages::WrapToColumns(line, columns, "   ")) lines.push_back(std::move(part));
  };
  const std::string status = StatusLine();
  if (!status.empty()) add(status);
  for (const std::string& line : DrillLines()) add(" " + line);
  if (KernGraf::Milliseconds() < State.StartMessageUntil) {
    std::size_t start = 0;
    while (start < State.StartMessage.size()) {
      std::size_t end = State.StartMessage.find("; ", start);
      if (end == std::string::npos) end = State.StartMessage.size();
      add(" " + State.StartMessage.substr(start, end - start));
      start = end + 2;
    }
  }
  return lines;
}

// Blanks over what the status lines before them covered and the new ones do
// not.
void EraseStatusLines(const std::vector<std::string>& lines) {
  using namespace KernGraf;
  std::vector<std::string>& shown = State.StatusOnScreen;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::size_t covered = i < lines.size() ? TextLength(lines[i]) : 0;
    const std::size_t length = TextLength(shown[i]);
    if (length <= covered) continue;
    const int y = (kStatusRow + static_cast<int>(i)) * CharHeight;
    DrawText(static_cast<int>(covered) * CharWidth, y, std::string(length - covered, ' '), ColorWhite);
  }
  shown = lines;
}

void DrawStatusLines() {
  using namespace KernGraf;
  for (std::size_t i = 0; i < State.StatusOnScreen.size(); ++i) {
    DrawText(0, (kStatusRow + static_cast<int>(i)) * CharHeight, State.StatusOnScreen[i], ColorBlack);
  }
}

// A step in days, with as many decimals as it has: 0.1, 0.025, 0.0001.
std::string StepInDays(double step) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7f", step);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The time line, with blanks over what a longer line before it left.
std::string TimeLine(const std::string& elapsed) {
  // TRANSLATORS: the time line; "d" is the unit of days.
  std::string line = RealSkyShown() ? RealSkyClockText(State.ModelTime) : languages::Fill(Tr(" t =%s d"), {elapsed});
  const std::size_t length = languages::CharacterCount(line);
  if (length < State.TimeLineLength) line.append(State.TimeLineLength - length, ' ');
  State.TimeLineLength = length;
  return line;
}

}  // namespace

std::string ViewModeText(bool synodic) {
  const std::string synodicText = Tr(" synodic representation");
  std::string siderealText = Tr(" sideric representation");
  if (State.SiderealTurn != 0) {
    // TRANSLATORS: the real sky's sidereal heading, the picture turned by a quarter so that the Earth stands clear of the texts.
    const std::string turned = Tr(" sideric representation, turned by 90\u00B0");
    if (languages::CharacterCount(turned) <= ScreenColumns()) siderealText = turned;
  }
  // Both as wide as the wider, so that either covers the other whole.
  const std::size_t width = std::max(languages::CharacterCount(synodicText), languages::CharacterCount(siderealText));
  return languages::PadToWidth(synodic ? synodicText : siderealText, width);
}

std::vector<std::string> HelpLines(std::size_t columns) {
  const bool device = ObservesForAClass();
  const std::vector<std::string> first = device ? ItemTexts(kClassDeviceLine1) : ItemTexts(kHelpLine1);
  const std::vector<std::string> second = device ? ItemTexts(kClassDeviceLine2) : ItemTexts(kHelpLine2);
  std::vector<std::string> lines = {HelpLineOf(first, 0, first.size(), true), HelpLineOf(second, 0, second.size(), false)};
  const auto fits = [columns](const std::vector<std::string>& laidOut) {
    return std::all_of(laidOut.begin(), laidOut.end(),
                       [columns](const std::string& line) { return languages::CharacterCount(line) <= columns; });
  };
  if (fits(lines)) return lines;
  // A second pair: each line broken in the middle of its items, in the same
  // places in every language.
  const std::size_t half1 = (first.size() + 1) / 2, half2 = (second.size() + 1) / 2;
  lines = {HelpLineOf(first, 0, half1, true), HelpLineOf(first, half1, first.size(), true),
           HelpLineOf(second, 0, half2, true), HelpLineOf(second, half2, second.size(), false)};
  if (fits(lines)) return lines;
  // A screen narrower still: as many items a line as fit.
  lines.clear();
  AddWrappedLines(lines, first, columns, true);
  AddWrappedLines(lines, second, columns, false);
  return lines;
}

std::string StatusLine() {
  std::string status;
  const auto add = [&status](const std::string& part) { status += (status.empty() ? " " : ", ") + part; };
  if (State.JumpPicturesLeft > 0) add(Tr("running to the next transit"));
  if (State.Paused) add(Tr("paused: any key goes on"));
  if (State.SingleStep && State.JumpPicturesLeft == 0) {
    add(ObservesForAClass() || RealSkyShown() ? Tr("single steps: Up, one step forward, Down, one step back")
                            : Tr("single steps: any key, one step (\"e\": run)"));
  }
  if (State.TimeDirection < 0) add(Tr("time runs backwards"));
  // The run to the next transit takes steps of its own: the status line
  // says that it runs, not its steps.
  const bool stepped = State.JumpPicturesLeft == 0 && !DrillRuns();  // the drill runs in real time
  if (stepped && (!status.empty() || State.TimeStep != RunStartStep())) {
    add(RealSkyShown() ? RealSkyStepText(State.TimeStep)
                       : languages::Fill(Tr("step %s d"), {languages::LocalNumber(StepInDays(State.TimeStep))}));
  }
  return status;
}

void ForgetTextsOnScreen() {
  ForgetDeviceDisc();
  State.TimeLineLength = 0;
  State.InsetSize = 0;
  State.StatusOnScreen.clear();
  State.HelpLinesColumns = 0;
}

void RedrawCurrentPicture() {
  KernGraf::ClearScreen();
  FitToScreen();
  ForgetTextsOnScreen();
  // Nothing of the positions held stands on the cleared screen: they are
  // evaluated again and drawn, and the clock stays where it is.
  EvaluateModel(State.ModelTime, State.Synodic);
  DrawScene(State.ModelTime);
}

void ClockStep() { StepClockBy(State.TimeDirection * State.TimeStep); }

void StepClockBy(double d) {
  const double before = State.ModelTime;
  State.ModelTime += d;
  State.ElapsedTime += d;
  if (RealSkyShown()) State.ModelTime = HeldInRealSkyYears(State.ModelTime);
  // The real sky's page of contacts works its contacts out from the sky
  // itself, not from the crossings in the enlarged picture.
  if (!RealSkyShown()) RecordContacts(before, State.ModelTime);
  DrawScene(State.ModelTime);
}

namespace {

// The picture at model time t, drawn.
void DrawPicture(double t) {
  using namespace KernGraf;
  const std::string elapsed = languages::LocalNumber(ShownTimeDigits());
  if (DiscViewShown()) {
    // A class's device at its next second: only what moved, where the texts
    // stand as they stood.
    if (StatusLines() == State.StatusOnScreen && StepDeviceDisc(t)) {
      DrawText(0, 9 * CharHeight, TimeLine(elapsed), ColorBlue);
      Delay(10);
      return;
    }
    // A picture of its own, drawn whole each time: the disc covers most of
    // the screen.
    ClearScreen();
    ForgetTextsOnScreen();
    // On a narrow screen the heading names no places: their lines do.
    const std::string heading = DiscHeading();
    DrawHeading(languages::CharacterCount(heading) <= ScreenColumns() ? heading : " " + std::string(Tr("the Sun's disc")));
    EraseStatusLines(StatusLines());
    DrawStatusLines();
    EvaluateModel(t, State.Synodic);  // the orbits' places, for the picture after
    DrawObserverDisc(t);
    DrawHelpLines();
    DrawText(0, 9 * CharHeight, TimeLine(elapsed), ColorBlue);
    Delay(10);
    return;
  }
  ErasePrevious();
  // Drawn after the erase pass, so that no white mark cuts into the heading.
  // The edge-on view's heading says how much higher it draws; on a screen
  // too narrow for that, only what the view is.
  const std::string edgeOn = EdgeOnShown() ? EdgeOnHeading() : std::string();
  DrawHeading(!EdgeOnShown()                                  ? ViewModeText(State.Synodic)
              : languages::CharacterCount(edgeOn) <= ScreenColumns() ? edgeOn
                                                                     : " " + std::string(Tr("edge-on")));
  // Under the bodies, like the heading: a body passing by covers a word of
  // it, not the other way round.
  EraseStatusLines(StatusLines());
  DrawStatusLines();
  SetFill(255, ColorYellow, ColorYellow);
  ModulGraf::DrawEllipse(State.SunX, State.SunY, State.SunRadius, State.SunRadius);

  EvaluateModel(t, State.Synodic);
  DrawBodies();
  DrawMagnifier();

  DrawHelpLines();
  if (ObservesForAClass()) {
    // A student's device reads its time at arm's length: larger and bold,
    // reaching up into the blank row above it.
    const int row = CharHeight;
    SetFont("Courier", kClassTimePoints, 1);
    DrawText(0, 9 * row, TimeLine(elapsed), ColorBlue);
    SetFont("Courier", 12, 0);
  } else {
    DrawText(0, 9 * CharHeight, TimeLine(elapsed), ColorBlue);
  }
  Delay(10);
}

}  // namespace

void DrawScene(double t) {
  DrawPicture(t);
  AnnounceChanges(t);  // what the picture shows that the last did not
}

}  // namespace Simulation
