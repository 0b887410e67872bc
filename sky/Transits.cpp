#include "sky/Transits.h"

#include "sky/SkyConstants.h"
#include "sky/TimeScales.h"

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>

#include <cmath>
#include <algorithm>
#include <cstdint>

namespace Sky {

namespace {

// Venus's mean synodic period, days (Meeus, Astronomical Algorithms,
// ch. 36); the true conjunctions stray from the mean by a few days.
constexpr double kSynodicPeriod = 583.921361;
// An inferior conjunction to count from: 2004 June 8 (TT).
constexpr double kConjunction2004 = 2'453'164.86;
// How far from its mean moment a true conjunction is looked for, days:
// Venus gains 18° on the Earth in that time, far from the next one.
constexpr double kConjunctionReach = 30;
// How far from the conjunction the least separation is looked for, and how
// far from it the contacts, days: a transit lasts at most eight hours.
constexpr double kLeastReach = 1;
constexpr double kContactReach = 0.5;
// At an inferior conjunction Venus stands within hours of its least
// separation from the Sun; farther than this it makes no transit.
constexpr double kClearOfTheSun = kRadiansPerArcsec * 3600;
// Bits of the root finders and of the minimum's search, and their rounds.
constexpr int kRootBits = 44;
constexpr int kMinimumBits = 30;
constexpr std::uintmax_t kRounds = 200;

// The pole of the ecliptic of J2000 on the ICRS's axes.
const Vector& EclipticPole() {
  static const Vector pole = [] {
    const double obliquity = 84'381.406 * kRadiansPerArcsec;  // IAU 2006, at J2000
    return Vector{0, -std::sin(obliquity), std::cos(obliquity)};
  }();
  return pole;
}

// The sine of Venus's heliocentric longitude less the Earth's: it rises
// through 0 at an inferior conjunction, falls at a superior one.
double LongitudeGap(const Ephemeris& ephemeris, double jdTt) {
  const Vector earth = Unit(ephemeris.Heliocentric(Body::Earth, jdTt));
  const Vector venus = Unit(ephemeris.Heliocentric(Body::Venus, jdTt));
  return Dot(EclipticPole(), Cross(earth, venus));
}

// The root of f within [from, to], where f changes sign; nothing where it
// does not.
template <typename F>
std::optional<double> RootBetween(F f, double from, double to) {
  const double atFrom = f(from), atTo = f(to);
  if ((atFrom > 0) == (atTo > 0)) return std::nullopt;
  std::uintmax_t rounds = kRounds;
  const auto [low, high] = boost::math::tools::toms748_solve(
      f, from, to, atFrom, atTo, boost::math::tools::eps_tolerance<double>(kRootBits), rounds);
  return (low + high) / 2;
}

}  // namespace

std::optional<double> Passage::insideDuration() const {
  if (!contacts[kSecond] || !contacts[kThird]) return std::nullopt;
  return *contacts[kThird] - *contacts[kSecond];
}

Passage PassageSeenFrom(const Ephemeris& ephemeris, const Observer& observer, double nearTt) {
  // Times are days from nearTt: a whole Julian date in a double leaves only
  // tens of microseconds for the roots to find.
  const auto sky = [&](double t) { return SkySeenFrom(ephemeris, observer, nearTt + t); };
  const auto [least, separation] = boost::math::tools::brent_find_minima(
      [&](double t) { return sky(t).separation; }, -kLeastReach, kLeastReach, kMinimumBits);
  Passage passage;
  passage.greatest = nearTt + least;
  passage.leastSeparation = separation;
  const auto outside = [&](double t) {
    const ApparentSky s = sky(t);
    return s.separation - (s.sun.radius + s.venus.radius);
  };
  const auto inside = [&](double t) {
    const ApparentSky s = sky(t);
    return s.separation - (s.sun.radius - s.venus.radius);
  };
  const auto at = [&](std::optional<double> t) { return t ? std::optional(nearTt + *t) : std::nullopt; };
  passage.contacts[kFirst] = at(RootBetween(outside, least - kContactReach, least));
  passage.contacts[kFourth] = at(RootBetween(outside, least, least + kContactReach));
  passage.contacts[kSecond] = at(RootBetween(inside, least - kContactReach, least));
  passage.contacts[kThird] = at(RootBetween(inside, least, least + kContactReach));
  return passage;
}

std::vector<double> InferiorConjunctions(const Ephemeris& ephemeris, double fromTt, double toTt) {
  if (fromTt > toTt) std::swap(fromTt, toTt);
  std::vector<double> conjunctions;
  const auto gap = [&](double t) { return LongitudeGap(ephemeris, t); };
  const long first = std::lround(std::floor((fromTt - kConjunction2004) / kSynodicPeriod));
  const long last = std::lround(std::ceil((toTt - kConjunction2004) / kSynodicPeriod));
  for (long k = first; k <= last; ++k) {
    const double mean = kConjunction2004 + k * kSynodicPeriod;
    const auto conjunction = RootBetween(gap, mean - kConjunctionReach, mean + kConjunctionReach);
    if (conjunction && *conjunction >= fromTt && *conjunction < toTt) conjunctions.push_back(*conjunction);
  }
  return conjunctions;
}

std::vector<Passage> PassagesInYears(const Ephemeris& ephemeris, int first, int last) {
  std::vector<Passage> passages;
  const double from = TtFromUt(YearStartUt(first)), to = TtFromUt(YearStartUt(last + 1));
  for (const double conjunction : InferiorConjunctions(ephemeris, from, to)) {
    passages.push_back(PassageSeenFrom(ephemeris, Observer{}, conjunction));
  }
  return passages;
}

std::vector<Passage> TransitsInYears(const Ephemeris& ephemeris, int first, int last) {
  std::vector<Passage> transits;
  for (const Passage& passage : PassagesInYears(ephemeris, first, last)) {
    if (passage.transit()) transits.push_back(passage);
  }
  return transits;
}

Passage NextTransit(const Ephemeris& ephemeris, double fromTt, bool backwards) {
  // Transits come at most 121.5 years apart; a window of two centuries
  // finds one, searched a synodic period at a time from the near end.
  const double step = backwards ? -kSynodicPeriod : kSynodicPeriod;
  for (double start = fromTt; std::fabs(start - fromTt) < 250 * 365.25; start += step) {
    std::vector<double> conjunctions = InferiorConjunctions(ephemeris, start, start + step);
    if (backwards) std::reverse(conjunctions.begin(), conjunctions.end());
    for (const double conjunction : conjunctions) {
      // Most conjunctions pass degrees off the Sun: no need to look closer.
      if (SkySeenFrom(ephemeris, Observer{}, conjunction).separation > kClearOfTheSun) continue;
      Passage passage = PassageSeenFrom(ephemeris, Observer{}, conjunction);
      if (passage.transit() && (backwards ? passage.greatest < fromTt : passage.greatest > fromTt)) return passage;
    }
  }
  return {};
}

}  // namespace Sky
