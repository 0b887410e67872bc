// What changes in the picture, said as it happens, for a student who cannot
// see it: a screen reader reads it out (KernGraf::Announce).  Each picture
// is put in words as it is drawn: the mark against the shadow's lines in
// the orbits' view, the planet against the Sun's rim on the disc.  A change
// of what the picture shows (the mark on a line, the planet touching the
// rim) is said at once, whatever the pace; how far there is to go is said
// at each single step only, so that a running picture never floods the
// reader.  In the lesson the count of steps to the next line is foretold,
// as a teacher would; a class's device and the drill say only what the
// picture shows, never a moment to come, and a line or a contact only once
// it is drawn: the student is the one who judges it.
//
// The same pictures sound, where the student asks for it ("q"): a tone
// whose pitch rises as the picture shows the mark nearer its line (the
// planet nearer the rim), a tick at each single step, a chime where the
// picture shows a crossing or a contact; by ear as by eye, from what is
// drawn.
#include "Simulation.h"

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"
#include "languages/Translation.h"
#include "sky/Planets.h"

#include <cmath>
#include <cstdio>

namespace Simulation {

using languages::Fill;
using languages::N_;
using languages::Tr;

namespace {

// The steps ahead the lesson looks for the next line: a student stepping
// towards it hears the count from ten.
constexpr int kStepsForetold = 10;
// The mark stands on a line while the line, half a pixel wide either side
// of its middle, touches the mark's disc as drawn (2 pixels in the orbits'
// view); in the magnifier while the line passes the observer's red dot
// (1 pixel) beside its 2-pixel width.
constexpr double kMarkPixels = 2.5;
constexpr double kMagnifiedDotPixels = 1.5;
// The planet touches the rim while the gap between them is within a pixel
// of the finest picture of them shown.
constexpr double kTouchPixels = 1.0;
// The tone: this high at the line or the rim, an octave lower for each
// kOctavePixels of the picture between them, down to kLowestHz.
constexpr double kMeetingHz = 1760, kOctavePixels = 16, kLowestHz = 110;

// One thing the picture shows: `kind` names it, and a change of kind is
// said at once (`change`, when there is something to say); `detail` says
// it with its numbers, at a single step.
struct Aspect {
  const char* kind = "";
  std::string change;
  std::string detail;
  // For the one that sounds (the mark, the planet): how far the picture
  // shows it from its line or the rim, in pixels of the finest picture of
  // it; below 0: none.
  double pixels = -1;
  bool sounds = false;
};

// A number to a tenth (or a hundredth), in the language's way.
std::string Tenths(double value, const char* format = "%.1f") {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return languages::LocalNumber(text);
}

// Does the point (the mark, or the Earth's centre) lie in the shadow?
bool InShadow(const ContactGeometry& g, int point) {
  return g.beyondVenus[point][0] && (g.distance[point][0] < 0) != (g.distance[point][1] < 0);
}

// The steps, forwards in the clock's direction at its step, until the
// point enters or leaves the shadow; 0 when not within kStepsForetold.
int StepsToNextLine(double t, int point) {
  const bool inside = InShadow(ContactGeometryAt(t), point);
  for (int k = 1; k <= kStepsForetold; ++k)
    if (InShadow(ContactGeometryAt(t + k * State.TimeDirection * State.TimeStep), point) != inside) return k;
  return 0;
}

// "the mark is 3 steps before the first line", one step or several.
std::string StepsSaid(int steps, const char* one, const char* several) {
  return steps == 1 ? std::string(Tr(one)) : Fill(Tr(several), {std::to_string(steps)});
}

// The shadow against the Earth and the mark, in the orbits' view; `before`
// the mark's kind in the picture before (empty: none).
std::vector<Aspect> OrbitsAspects(double t, const std::string& before) {
  std::vector<Aspect> aspects;
  if (!State.ShadowOn || EdgeOnShown()) return aspects;  // no lines drawn to tell
  const ContactGeometry g = ContactGeometryAt(t);
  const Sky::Body planet = RealSkyShown() ? RealSkyAsked.planet : Sky::Body::Venus;
  const double nearestCentre = std::min(std::abs(g.distance[kCentre][0]), std::abs(g.distance[kCentre][1]));
  const bool reached = g.beyondVenus[kCentre][0] &&
                       (InShadow(g, kCentre) || nearestCentre * Kern2Graf::ScaleX <= State.EarthRadius + 0.5);
  aspects.push_back(reached ? Aspect{"reached", Tr(Sky::ForPlanet(planet, N_("Venus's shadow reaches the Earth"),
                                                                  N_("Mercury's shadow reaches the Earth"))),
                                     {}}
                            : Aspect{"free", Tr(Sky::ForPlanet(planet, N_("Venus's shadow leaves the Earth"),
                                                               N_("Mercury's shadow leaves the Earth"))),
                                     {}});
  if (!ObserverMarkShown()) return aspects;
  // The mark: on a line as the finest picture of it shows it.
  const double magnified = MagnifierPixelsPerWorld();
  const double onLine = magnified > 0 ? kMagnifiedDotPixels / magnified : kMarkPixels / Kern2Graf::ScaleX;
  const double finest = magnified > 0 ? magnified : Kern2Graf::ScaleX;  // pixels a world unit
  const double nearest = std::min(std::abs(g.distance[kObserver][0]), std::abs(g.distance[kObserver][1]));
  const bool inside = InShadow(g, kObserver);
  const bool foretells = !ObservesForAClass();
  if (g.beyondVenus[kObserver][0] && nearest <= onLine) {
    // Which line: the one it came to from outside, or the one it leaves by
    // (told by where it stood before, since either side of the line is on
    // it as drawn).
    const bool second = before.empty() ? inside : before == "inside" || before == "on the second line";
    const std::string said = Tr(second ? N_("the mark is on the second line") : N_("the mark is on the first line"));
    aspects.push_back({second ? "on the second line" : "on the first line", said, said, 0, true});
    return aspects;
  }
  // How far, as the picture shows it: the Earth's radii to the nearer line,
  // to a hundredth, which the magnifier tells apart.
  const std::string radii = Tenths(nearest / State.EarthRadiusWorld, "%.2f");
  if (inside) {
    const int steps = foretells ? StepsToNextLine(t, kObserver) : 0;
    std::string detail = !foretells ? Fill(Tr("the mark is in the shadow, %s Earth radii from the line"), {radii})
                         : steps > 0 ? StepsSaid(steps, N_("the mark is in the shadow, 1 step before the second line"),
                                                 N_("the mark is in the shadow, %s steps before the second line"))
                                     : std::string(Tr("the mark is in the shadow"));
    aspects.push_back({"inside", Tr("the mark is in the shadow"), std::move(detail), nearest * finest, true});
    return aspects;
  }
  const int steps = foretells && g.beyondVenus[kObserver][0] ? StepsToNextLine(t, kObserver) : 0;
  std::string detail = !foretells ? Fill(Tr("the mark is outside the shadow, %s Earth radii from the line"), {radii})
                       : steps > 0 ? StepsSaid(steps, N_("the mark is 1 step before the first line"),
                                               N_("the mark is %s steps before the first line"))
                                   : std::string(Tr("the mark is outside the shadow"));
  aspects.push_back({"outside", Tr("the mark is outside the shadow"), std::move(detail),
                     g.beyondVenus[kObserver][0] ? nearest * finest : -1, true});
  return aspects;
}

// The planet against the Sun's rim, on the disc.
std::vector<Aspect> DiscAspects(double t) {
  const std::optional<DiscPlanet> p = DiscPlanetAt(t);
  if (!p) return {};
  const auto said = [&](const char* venus, const char* mercury) { return std::string(Tr(Sky::ForPlanet(p->planet, venus, mercury))); };
  const auto saidWith = [&](const char* venus, const char* mercury, double value) {
    return Fill(Tr(Sky::ForPlanet(p->planet, venus, mercury)), {Tenths(value)});
  };
  const double diameter = 2 * p->radius;
  const double outside = p->centre - 1 - p->radius;  // the gap beyond the rim, Sun radii
  const double inside = 1 - p->centre - p->radius;   // the gap within it
  const double touch = kTouchPixels * p->pixel;
  // In pixels of the finest picture: the gap to the rim the planet nears.
  const auto pixels = [&](double gap) { return std::abs(gap) / p->pixel; };
  if (p->drop) {
    const std::string s = said(N_("the black drop joins Venus to the rim"), N_("the black drop joins Mercury to the rim"));
    return {{"drop", s, s, 0, true}};
  }
  if (std::abs(outside) <= touch) {
    const std::string s = said(N_("Venus touches the rim"), N_("Mercury touches the rim"));
    return {{"touching outside", s, s, 0, true}};
  }
  if (std::abs(inside) <= touch) {
    const std::string s = said(N_("Venus touches the rim from inside"), N_("Mercury touches the rim from inside"));
    return {{"touching inside", s, s, 0, true}};
  }
  if (outside > 0)
    return {{"outside", said(N_("Venus is off the Sun"), N_("Mercury is off the Sun")),
             saidWith(N_("Venus %s of its diameters outside the rim"), N_("Mercury %s of its diameters outside the rim"),
                      outside / diameter),
             pixels(outside), true}};
  if (inside > 0)
    return {{"inside", said(N_("Venus is wholly on the Sun"), N_("Mercury is wholly on the Sun")),
             saidWith(N_("Venus %s of its diameters inside the rim"), N_("Mercury %s of its diameters inside the rim"),
                      inside / diameter),
             pixels(inside), true}};
  return {{"on the rim", said(N_("Venus is on the rim"), N_("Mercury is on the rim")),
           saidWith(N_("Venus on the rim, %s of its diameter on the Sun"), N_("Mercury on the rim, %s of its diameter on the Sun"),
                    (1 - (p->centre - p->radius)) / diameter),
           pixels(inside), true}};
}

// Whether a change of what the sounding aspect shows chimes: the mark
// meeting a line, the planet touching the rim, or (where the step was too
// long to show the meeting) the passing from one side to the other.  On a
// device the black drop's forming is what the student judges as III, its
// breaking as II.
bool Chimes(const std::string& before, const std::string& now) {
  const auto meeting = [](const std::string& kind) {
    return kind == "on the first line" || kind == "on the second line" || kind == "touching outside" ||
           kind == "touching inside";
  };
  if (before.empty() || before == now) return false;
  if (meeting(now)) return true;
  if (meeting(before)) return false;  // leaving the line or the rim it met
  if (now == "drop") return before == "inside";
  if (before == "drop") return now == "inside";
  return true;
}

// The tone's pitch for a distance in pixels (below 0: no tone).
double ToneFor(double pixels) {
  if (pixels < 0) return 0;
  return std::max(kLowestHz, kMeetingHz / std::exp2(pixels / kOctavePixels));
}

// What the last picture said, to say only what changed.
struct LastSaid {
  bool known = false;
  bool disc = false;
  double t = 0;
  std::vector<std::string> kinds;
};
LastSaid g_last;  // the simulation's own: one thread

}  // namespace

PictureChange ChangeOf(double t) {
  const bool disc = DiscViewShown();
  // A change of view starts afresh: what the new view shows is no change.
  const bool fresh = !g_last.known || g_last.disc != disc;
  const std::string markBefore = !fresh && g_last.kinds.size() > 1 ? g_last.kinds[1] : "";
  const std::vector<Aspect> aspects = disc ? DiscAspects(t) : OrbitsAspects(t, markBefore);
  const bool step = State.SingleStep && !fresh && t != g_last.t;
  PictureChange change;
  const auto add = [&](const std::string& sentence) {
    if (!sentence.empty()) change.said += (change.said.empty() ? "" : ". ") + sentence;
  };
  for (std::size_t i = 0; i < aspects.size(); ++i) {
    const std::string before = fresh || i >= g_last.kinds.size() ? std::string() : g_last.kinds[i];
    const bool changed = !fresh && before != aspects[i].kind;
    if (changed && !aspects[i].change.empty()) add(aspects[i].change);
    else if (step) add(aspects[i].detail);
    if (!aspects[i].sounds) continue;
    change.toneHz = ToneFor(aspects[i].pixels);
    change.chime = Chimes(before, aspects[i].kind);
  }
  if (!change.said.empty()) change.said += ".";
  change.tick = step;
  g_last = {true, disc, t, {}};
  for (const Aspect& a : aspects) g_last.kinds.push_back(a.kind);
  return change;
}

void AnnounceChanges(double t) {
  const PictureChange change = ChangeOf(t);
  if (!change.said.empty()) KernGraf::Announce(change.said);
  if (State.SoundOn) KernGraf::Sound(change.toneHz, change.tick, change.chime);
}

void ToggleSound() {
  State.SoundOn = !State.SoundOn;
  if (!State.SoundOn) KernGraf::Sound(0, false, false);  // the tone stops
}

void ForgetAnnouncements() { g_last = {}; }

void SayTheClock() {
  if (RealSkyShown()) {
    KernGraf::Announce(Fill(Tr("The clock:%s."), {RealSkyClockText(State.ModelTime)}));
    return;
  }
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", State.ElapsedTime);
  KernGraf::Announce(Fill(Tr("Time: %s days."), {languages::LocalNumber(number)}));
}

}  // namespace Simulation
