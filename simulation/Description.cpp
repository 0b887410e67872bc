// The picture in words, for those who cannot see it: a window that tells
// screen readers what is shown asks for it (KernGraf::DescribeHook).
#include "Simulation.h"

#include "kernel/KernGraf.h"
#include "languages/Translation.h"
#include "sky/Planets.h"

#include <cstdio>

namespace Simulation {

using languages::Fill;
using languages::N_;
using languages::Tr;

namespace {

// The drill's lines as sentences: what to press, and how the last try went.
std::string DrillDescribed() {
  std::string described;
  for (const std::string& line : DrillLines()) described += " " + line + (line.ends_with(':') ? "" : ".");
  return described;
}

// Lines as a screen reader reads them, a line each, without the blank
// ones and the indents.
std::string AsLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) text += "\n" + line.substr(first);
  }
  return text;
}

// A page the class drew, a row a line: the texts drawn on one row (a
// table's name and its numbers) joined.
std::string DrawnRows() {
  std::vector<std::string> rows;
  int y = -1;
  for (const KernGraf::DrawnText& drawn : KernGraf::TextsSinceClear) {
    if (rows.empty() || drawn.y != y) rows.emplace_back();
    else rows.back() += "  ";
    rows.back() += drawn.text;
    y = drawn.y;
  }
  return AsLines(rows);
}

}  // namespace

std::string DescribePicture() {
  if (State.HelpShown)
    return Tr("Korbalind: the page of keys. Any key goes back to the animation.") + AsLines(State.PageLinesShown);
  if (State.ContactTableShown)
    return Tr("Korbalind: the table of contacts. Any key goes back to the animation.") + AsLines(State.PageLinesShown);
  if (State.JoinShown)
    return Tr("Korbalind: how to join the class. Any key goes back to the animation.") + DrawnRows();
  // The class's results in the words its page drew: the distance and its
  // range, the table's rows.
  if (State.ResultsShown)
    return Tr("Korbalind: the class's results. Any key goes back to the animation.") + DrawnRows();
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", State.ElapsedTime);
  const std::string days = languages::LocalNumber(number);
  const std::string view = State.Synodic ? Tr("Synodic view.") : Tr("Sidereal view.");
  const std::string scene =
      Tr("Korbalind: the Sun, Venus and the Earth seen from above, the two lines from the Sun's rim through Venus, "
         "the shadow between them, and an observer on the Earth's rim.");
  if (DiscViewShown()) {
    return Fill(Tr(Sky::ForPlanet(RealSkyAsked.planet, N_("Korbalind: the real sky,%1$s, Venus on it, on%2$s."),
                                  N_("Korbalind: the real sky,%1$s, Mercury on it, on%2$s."))),
                {DiscHeading().substr(0, DiscHeading().rfind(',')), RealSkyClockText(State.ModelTime)}) +
           // A class's device judges the contacts: their times would give them away.
           (JudgesTheContacts() ? std::string() : DiscContactsDescribed()) + DrillDescribed();
  }
  if (RealSkyShown()) {
    const std::string held = State.Paused ? Tr(" The clock is held.") : "";
    return Fill(Tr(Sky::ForPlanet(RealSkyAsked.planet,
                                  N_("Korbalind: the real sky, the Sun, Venus and the Earth seen from north of the "
                                     "Earth's orbit, on%s."),
                                  N_("Korbalind: the real sky, the Sun, Mercury and the Earth seen from north of the "
                                     "Earth's orbit, on%s."))),
                {RealSkyClockText(State.ModelTime)}) +
           " " + (EdgeOnShown() ? Tr("Edge-on view.") : view) + held;
  }
  const std::string time = State.Paused ? Fill(Tr("Time: %s days; the clock is held."), {days})
                                        : Fill(Tr("Time: %s days."), {days});
  return scene + " " + view + " " + time;
}

}  // namespace Simulation
