// The drill: practice at timing a contact before the real one.  The Sun's
// disc at the place runs in real time from some tens of seconds before a
// contact of the transit nearest the clock, as the student will see it
// (darkened to its rim, the magnifier on the rim, the black drop about II
// and III, no path and no times); "d" at the contact, and the drill says
// how early or late that was against the geometric contact, and where the
// drop broke.  After ten tries it gives the student's personal equation,
// the mean of their errors against what the picture showed (about II and
// III the drop's breaking and forming: the reduction fits the drop apart)
// and its spread: what the reduction of their timings of the real transit
// can take off them.  Only contacts the place sees with the Sun up are
// drilled; "b", "w", "n" and Esc end the drill.
//
// A class's device drills before the class's transit, on an earlier
// transit its place saw: the real contacts' times must not be given away.
// It sends nothing while it drills, and a step key takes it back to the
// class's transit where it stood.
#include "Simulation.h"

#include "kernel/KernGraf.h"
#include "languages/Translation.h"
#include "sky/SkyConstants.h"
#include "sky/SunDistance.h"
#include "sky/TimeScales.h"
#include "sky/Transits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace Simulation {

using languages::Fill;
using languages::LocalNumber;
using languages::N_;
using languages::Tr;

namespace {

// A try starts this long before its contact, and longer by 8 s each time
// modulo 21, so that no count of seconds gives it away: 25 to 45 s.
constexpr double kLeastLeadSeconds = 25;
constexpr int kLeadSpreadSeconds = 21;
constexpr int kLeadStepSeconds = 8;
// A try without a press ends this long after its contact.
constexpr double kMissAfterSeconds = 30;
constexpr double kMillisecondsPerDay = 86'400'000.0;
// How many transits before the class's a device looks back for one its
// place saw: Mercury's of the last thirty years, Venus's of 2004 and 2012
// and those of the 1880s.
constexpr int kEarlierTransitsTried = 8;
// A transit's search starts this far before the one found last: transits
// of one planet are years apart.
constexpr double kDaysBeforeTheLast = 30;

struct DrillState {
  bool on = false;
  Sky::Passage transit;
  std::array<std::optional<double>, 4> contacts{};  // at the drill's place, TT
  int tries = 0;         // begun
  int contact = -1;      // the try's contact
  bool running = false;  // the clock runs in real time towards it
  long long startMs = 0;
  double startModelTime = 0;
  std::optional<double> lastLateness;  // the last try's press against its geometric contact, s; none: missed
  std::vector<double> latenesses;      // of every press against what the picture showed
  // On a class's device: where it stood before the drill, to go back to.
  bool onDevice = false;
  double deviceTime = 0;
  bool deviceMagnified = false;
};
DrillState g_drill;  // the simulation's own: one thread

// Seconds to a tenth, with their sign or without.
std::string Seconds(double seconds, bool signed_ = true) {
  char text[32];
  std::snprintf(text, sizeof text, signed_ ? "%+.1f" : "%.1f", seconds);
  return LocalNumber(text);
}

// The next contact there is after `after` (in the order I to IV, again
// from I), -1 for none.
int NextDrillContact(int after) {
  for (int step = 1; step <= 4; ++step) {
    const int c = (after + step + 4) % 4;
    if (g_drill.contacts[c]) return c;
  }
  return -1;
}

// A transit's contacts the drill's place sees with the Sun up (with no
// place, the Earth's centre's).
std::array<std::optional<double>, 4> ContactsSeen(const Sky::Passage& transit) {
  if (RealSkyAsked.places.empty()) return transit.contacts;
  const Sky::TimedPlace there = Sky::TimedPlaceOf(Sky::Vsop87(), RealSkyAsked.places.front(), transit);
  std::array<std::optional<double>, 4> seen{};
  for (int c = 0; c < 4; ++c) seen[c] = there.sunUp[c] ? there.contacts[c] : std::nullopt;
  return seen;
}

bool AnySeen(const std::array<std::optional<double>, 4>& contacts) {
  return std::any_of(contacts.begin(), contacts.end(), [](const std::optional<double>& c) { return c.has_value(); });
}

// The transit to drill: the one nearest the clock; on a class's device the
// latest before the class's that its place saw.  Nothing when there is none.
bool ChooseTransit(DrillState& d) {
  const double t = State.ModelTime;
  Sky::Passage transit = RealSkyTransitsAround(t).nearest(t);
  if (!transit.transit()) return false;
  if (!ObservesTheSkyForAClass()) {
    d.transit = transit;
    d.contacts = ContactsSeen(transit);
    return AnySeen(d.contacts);
  }
  for (int k = 0; k < kEarlierTransitsTried; ++k) {
    transit = Sky::NextTransit(Sky::Vsop87(), RealSkyAsked.planet, transit.greatest - kDaysBeforeTheLast, true);
    if (!transit.transit()) return false;
    d.transit = transit;
    d.contacts = ContactsSeen(transit);
    if (AnySeen(d.contacts)) return true;
  }
  return false;
}

void BeginTry() {
  DrillState& d = g_drill;
  d.contact = NextDrillContact(d.contact);
  if (d.contact < 0) return;
  const double lead = kLeastLeadSeconds + (kLeadStepSeconds * d.tries) % kLeadSpreadSeconds;
  ++d.tries;
  d.running = true;
  d.lastLateness.reset();
  d.startModelTime = *d.contacts[d.contact] - lead / Sky::kSecondsPerDay - Sky::kJ2000;
  d.startMs = KernGraf::Milliseconds();
  State.ModelTime = d.startModelTime;
  State.SingleStep = false;
  State.TimeDirection = 1;
  KernGraf::ClearScreen();
  ForgetTextsOnScreen();
}

// The drop's seconds from the geometric contact to what the picture shows:
// the light after II, the neck before III; nothing at I and IV.
double DropShift(int contact) {
  if (contact == Sky::kSecond) return kDrillDropSeconds;
  if (contact == Sky::kThird) return -kDrillDropSeconds;
  return 0;
}

void EndTry(std::optional<double> lateness) {
  g_drill.running = false;
  g_drill.lastLateness = lateness;
  if (lateness) g_drill.latenesses.push_back(*lateness - DropShift(g_drill.contact));
}

// The model time now by the real clock, in a try.
double RealModelTime() {
  return g_drill.startModelTime + static_cast<double>(KernGraf::Milliseconds() - g_drill.startMs) / kMillisecondsPerDay;
}

}  // namespace

double LatenessSeconds(double pressTt, double contactTt) {
  // Days to seconds, rounded to the millisecond a clock reads.
  return std::round((pressTt - contactTt) * Sky::kSecondsPerDay * 1000) / 1000;
}

PersonalEquation PersonalEquationOf(std::span<const double> latenesses) {
  PersonalEquation equation;
  equation.tries = static_cast<int>(latenesses.size());
  if (latenesses.empty()) return equation;
  equation.meanSeconds = std::accumulate(latenesses.begin(), latenesses.end(), 0.0) / equation.tries;
  if (equation.tries < 2) return equation;
  double squares = 0;
  for (const double l : latenesses) squares += (l - equation.meanSeconds) * (l - equation.meanSeconds);
  equation.spreadSeconds = std::sqrt(squares / (equation.tries - 1));
  return equation;
}

bool DrillRuns() { return g_drill.on && RealSkyShown() && DiscViewShown(); }

bool JudgesTheContacts() { return ObservesTheSkyForAClass() || DrillRuns(); }

double DropSeconds() {
  if (ObservesTheSkyForAClass()) return Class.dropSeconds;
  return DrillRuns() ? kDrillDropSeconds : 0;
}

void DrillKey() {
  DrillState& d = g_drill;
  if (!DrillRuns()) {
    DrillState chosen;
    if (!ChooseTransit(chosen)) return;  // none the place sees
    if (!DiscViewShown()) ToggleDiscView();  // which ends any drill: this one begins after it
    d = std::move(chosen);
    d.onDevice = ObservesTheSkyForAClass();
    d.deviceTime = State.ModelTime;
    d.deviceMagnified = State.MagnifierShown;
    d.on = true;
    State.MagnifierShown = true;
    BeginTry();
    return;
  }
  if (!d.running) {
    BeginTry();
    return;
  }
  // The press by the real clock, not by the last picture's moment.
  EndTry(LatenessSeconds(Sky::kJ2000 + RealModelTime(), *d.contacts[d.contact]));
}

void EndDrill() {
  DrillState& d = g_drill;
  if (d.on && d.onDevice) {
    // Back to the class's transit, held where the device stood.
    State.ModelTime = d.deviceTime;
    State.MagnifierShown = d.deviceMagnified;
    State.SingleStep = true;
    KernGraf::ClearScreen();
    ForgetTextsOnScreen();
  }
  d.on = false;
}

double ObservingModelTime() { return g_drill.on && g_drill.onDevice ? g_drill.deviceTime : State.ModelTime; }

double DrillClockStep() {
  const DrillState& d = g_drill;
  if (!d.running) return 0;
  const double target = RealModelTime();
  if ((Sky::kJ2000 + target - *d.contacts[d.contact]) * Sky::kSecondsPerDay > kMissAfterSeconds) {
    EndTry(std::nullopt);
    return 0;
  }
  return target - State.ModelTime;
}

std::vector<std::string> DrillLines() {
  std::vector<std::string> lines;
  if (!DrillRuns()) return lines;
  const DrillState& d = g_drill;
  const char* contact = Sky::kContactNames[std::max(d.contact, 0)];
  if (d.running) {
    lines.push_back(Fill(Tr("drill %1$s of %2$s: press \"d\" at contact %3$s"),
                         {std::to_string(d.tries), std::to_string(kDrillTries), contact}));
  } else if (!d.lastLateness) {
    lines.push_back(Fill(Tr("drill %1$s: no press at contact %2$s"), {std::to_string(d.tries), contact}));
    lines.push_back(Tr("\"d\": the next try"));
  } else {
    const double l = *d.lastLateness;
    // A line each, short enough to stand beside the disc.
    lines.push_back(Fill(Tr(l >= 0 ? N_("drill %1$s: %2$s s late at contact %3$s")
                                   : N_("drill %1$s: %2$s s early at contact %3$s")),
                         {std::to_string(d.tries), Seconds(std::abs(l), false), contact}));
    if (d.contact == Sky::kSecond) lines.push_back(Fill(Tr("the black drop broke at %s s"), {Seconds(DropShift(d.contact))}));
    if (d.contact == Sky::kThird) lines.push_back(Fill(Tr("the black drop formed at %s s"), {Seconds(DropShift(d.contact))}));
    lines.push_back(Tr("\"d\": the next try"));
  }
  if (d.latenesses.size() >= static_cast<std::size_t>(kDrillTries)) {
    const std::span<const double> last = std::span<const double>(d.latenesses).last(kDrillTries);
    const PersonalEquation e = PersonalEquationOf(last);
    lines.push_back(Fill(Tr("your personal equation, last %1$s tries:"), {std::to_string(kDrillTries)}));
    lines.push_back(Fill(Tr("%1$s s, spread %2$s s"), {Seconds(e.meanSeconds), Seconds(e.spreadSeconds, false)}));
  }
  if (d.onDevice) lines.push_back(Tr("Up, Down: back to the class's transit"));
  return lines;
}

}  // namespace Simulation
