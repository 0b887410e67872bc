#include "sky/ClassPlaces.h"

#include "sky/ApparentSky.h"
#include "sky/SunDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Sky {

std::array<std::optional<double>, 4> ContactsSeenAt(const Ephemeris& ephemeris, const Place& place, const Passage& transit) {
  const TimedPlace timed = TimedPlaceOf(ephemeris, place, transit);
  std::array<std::optional<double>, 4> seen;
  for (int c = 0; c < 4; ++c)
    if (timed.contacts[c] && timed.sunUp[c]) seen[c] = timed.contacts[c];
  return seen;
}

std::vector<Place> PlacesForAClass(const Ephemeris& ephemeris, const Passage& transit, ContactModels& models,
                                   std::size_t most) {
  // Each candidate's seconds of II and III per unit of the parallax's
  // scale: how far apart two places stand in what the fit measures.
  struct Candidate {
    Place place;
    double second = 0, third = 0;
  };
  std::vector<Candidate> candidates;
  if (!models.transit.transit() || models.transit.greatest != transit.greatest) models = {transit, {}};
  for (const KnownPlace& known : KnownPlaces()) {
    const Place place{known.name, known.latitude, known.longitude};
    const auto seen = ContactsSeenAt(ephemeris, place, transit);
    if (!seen[kSecond] || !seen[kThird]) continue;
    const auto& second = models.Of(ephemeris, place, kSecond);
    const auto& third = models.Of(ephemeris, place, kThird);
    if (second && third) candidates.push_back({place, second->secondsPerScale, third->secondsPerScale});
  }
  const auto apart = [](const Candidate& a, double second, double third) {
    return std::hypot(a.second - second, a.third - third);
  };
  double meanSecond = 0, meanThird = 0;
  for (const Candidate& c : candidates) {
    meanSecond += c.second / static_cast<double>(candidates.size());
    meanThird += c.third / static_cast<double>(candidates.size());
  }
  std::vector<Place> chosen;
  std::vector<Candidate> taken;
  while (!candidates.empty() && chosen.size() < most) {
    // The candidate whose nearest chosen place is farthest (the first: the
    // farthest from the mean).
    auto best = candidates.end();
    double bestDistance = -1;
    for (auto c = candidates.begin(); c != candidates.end(); ++c) {
      double nearest = taken.empty() ? apart(*c, meanSecond, meanThird) : std::numeric_limits<double>::infinity();
      for (const Candidate& t : taken) nearest = std::min(nearest, apart(*c, t.second, t.third));
      if (nearest > bestDistance) best = c, bestDistance = nearest;
    }
    taken.push_back(*best);
    chosen.push_back(best->place);
    candidates.erase(best);
  }
  return chosen;
}

}  // namespace Sky
