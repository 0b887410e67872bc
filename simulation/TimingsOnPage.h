// Timings from a file on the page of contacts (--timings FILE --show): the
// observed contacts at the file's places stand where the real sky's page
// has the model's, with the Sun's distance from all of them and Delisle's
// and Halley's for the pair of places the teacher picks (Up, Down).
#pragma once

#include "sky/FieldReduction.h"

#include <string>
#include <utility>
#include <vector>

namespace Simulation {

struct TimingsOnPage {
  std::string name;                     // the file, as named
  Sky::Passage transit;                 // seen from the Earth's centre
  std::vector<Sky::TimedPlace> places;  // each place's timings (their mean where several timed one)
  Sky::TimingsFit fit;
  std::size_t pair = 0;                 // the pair picked, of PairsOf(places)
};
// The timings the page shows; no places: the model's contacts.
extern TimingsOnPage TimingsShown;
bool TimingsOnPageShown();
// The pairs of places Delisle's and Halley's methods are worked out for,
// in the file's order.
std::vector<std::pair<std::size_t, std::size_t>> PairsOf(const std::vector<Sky::TimedPlace>& places);
// How many of them --timings and the CSV work out at most, the first in
// that order: each pair's exact reductions take some 0.1 s, and a file of
// thirty places has 435 pairs (the page's Up and Down reach every one).
constexpr std::size_t kMostPairsListed = 45;
// Up, Down on the page: the next or the one before of the pairs.
void PickTimingsPair(int step);
// The fit's result in words, a line each, as the page and --timings say it.
std::vector<std::string> FitLines(const Sky::TimingsFit& fit);
// A fit's 95 % range in words: "149,236,078 to 150,622,869 km", or "... km
// or more" where it has no upper bound.
std::string FitRange(const Sky::TimingsFit& fit);

}  // namespace Simulation
