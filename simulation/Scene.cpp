// One picture of the animation.  The screen is never cleared between
// pictures: each call paints the previous bodies and shadow over in white,
// from the positions the state record still holds, then draws the new ones.
#include "Simulation.h"

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "kernel/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Simulation {

namespace {

const char* const kTitle = "Korbalind";
const char* const kSubTitle =
    "(for an understanding of the contact time method of determining the distance to the Sun)";
const char* const kCreditLine = "Korbalind, made by its authors for astronomy lessons";
const char* const kHelpLine1 =
    " \"r\": sideric/synodic, \"z\": shadow on/off, \"->\": quicker, \"<-\": slower, \"e\": single step on/off, "
    "\"0\": t=0,";
const char* const kHelpLine2 =
    " \"-\": direction of time, \"g\": Earth large/small, \"s\": saving a picture, \"Strg-C\": program termination";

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

void DrawHeading(const std::string& viewMode) {
  using namespace KernGraf;
  SetFont("Courier", 12, 1);
  DrawText(0, 7 * CharHeight, viewMode, ColorBlack);
  SetFont("Courier", 16, 1);
  SetTextAlign(1, 0);
  DrawText(MaxX() / 2, CharHeight, kTitle, ColorBlack);
  SetFont("Courier", 12, 0);
  DrawText(MaxX() / 2, 3 * CharHeight, kSubTitle, ColorBlack);
  DrawText(MaxX() / 2, 4 * CharHeight, kCreditLine, ColorBlack);
  SetTextAlign(0, 0);
}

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
  if (State.LargeEarth) {
    SetFill(255, ColorLightRed, ColorLightRed);
    Disc(ScreenPoint(State.ObserverPos), 2);
    Disc(ScreenPoint(State.EarthPos), 1);
  }
  SetFill(255, ColorBlack, ColorBlack);
  Disc(now.V, State.VenusRadius);
  if (State.ShadowOn) ShadowLines(now, ColorBlack);
}

// The time line, with blanks over what a longer line before it left.
std::string TimeLine(const std::string& elapsed) {
  std::string line = " t =" + elapsed + " d";
  const std::size_t length = line.size();
  if (length < State.TimeLineLength) line.append(State.TimeLineLength - length, ' ');
  State.TimeLineLength = length;
  return line;
}

}  // namespace

void ClockStep() {
  const double d = State.TimeDirection * State.TimeStep;
  const double before = State.ModelTime, shownBefore = State.ElapsedTime;
  State.ModelTime += d;
  State.ElapsedTime += d;
  RecordContacts(before, State.ModelTime, shownBefore);
  DrawScene(State.ModelTime);
}

void DrawScene(double t) {
  using namespace KernGraf;
  const std::string elapsed = FormatReal(State.ElapsedTime, 4.1);
  ErasePrevious();
  // Drawn after the erase pass, so that no white mark cuts into the heading.
  DrawHeading(State.Synodic ? " synodic representation" : " sideric representation");
  DrawContactTable();  // under the bodies and the shadow, like the heading
  SetFill(255, ColorYellow, ColorYellow);
  ModulGraf::DrawEllipse(State.SunX, State.SunY, State.SunRadius, State.SunRadius);

  EvaluateModel(t, State.Synodic);
  DrawBodies();

  DrawText(0, MaxY() - CharHeight - 2, kHelpLine1, ColorLightRed);
  DrawText(0, MaxY() - 2, kHelpLine2, ColorLightRed);
  DrawText(0, 9 * CharHeight, TimeLine(elapsed), ColorBlue);
  Delay(10);
}

}  // namespace Simulation
