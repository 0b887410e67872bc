#include "TimingsOnPage.h"

#include "Simulation.h"

#include "languages/Translation.h"

#include <cmath>
#include <cstdio>

namespace Simulation {

using languages::Fill;
using languages::LocalNumber;
using languages::Tr;

TimingsOnPage TimingsShown;

bool TimingsOnPageShown() { return !TimingsShown.places.empty() && TimingsShown.transit.transit(); }

std::vector<std::pair<std::size_t, std::size_t>> PairsOf(const std::vector<Sky::TimedPlace>& places) {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < places.size(); ++i)
    for (std::size_t j = i + 1; j < places.size(); ++j) pairs.emplace_back(i, j);
  return pairs;
}

void PickTimingsPair(int step) {
  const std::vector<std::pair<std::size_t, std::size_t>> pairs = PairsOf(TimingsShown.places);
  if (pairs.empty()) return;
  const long long count = static_cast<long long>(pairs.size());
  const long long next = static_cast<long long>(TimingsShown.pair % pairs.size()) + step;
  TimingsShown.pair = static_cast<std::size_t>((next % count + count) % count);
  // The disc and the marks show the pair picked.
  const auto [first, second] = pairs[TimingsShown.pair];
  RealSkyAsked.places = {TimingsShown.places[first].place, TimingsShown.places[second].place};
}

std::string FitRange(const Sky::TimingsFit& fit) {
  return fit.highKm > 0 ? Fill(Tr("%1$s to %2$s km"), {Kilometres(fit.lowKm), Kilometres(fit.highKm)})
                        : Fill(Tr("%s km or more"), {Kilometres(fit.lowKm)});
}

std::vector<std::string> FitLines(const Sky::TimingsFit& fit) {
  if (!fit.fitted) {
    return {Tr("The timings give no Sun's distance: each contact needs timings at two places or more, and the "
               "fit one timing more than it has unknowns.")};
  }
  const auto number = [](const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return LocalNumber(text);
  };
  const std::string range = FitRange(fit);
  std::string alike;
  for (int c = 0; c < 4; ++c) {
    if (fit.timed[c] == 0) continue;
    // Whole seconds, and no "-0" for a fraction short of one.
    const double whole = std::round(fit.offsets[c]);
    alike += (alike.empty() ? "" : ", ") + std::string(Sky::kContactNames[c]) + " " + number("%+.0f", whole == 0 ? 0.0 : whole) + " s";
  }
  return {Fill(Tr("The Sun's distance from %1$s timings at %2$s places: %3$s km, its 95 %% range %4$s"),
               {std::to_string(fit.used), std::to_string(fit.places), Kilometres(fit.km), range}),
          Fill(Tr("  the timings scatter by %1$s s about the fit; every observer alike: %2$s"),
               {number("%.1f", fit.scatterSeconds), alike})};
}

}  // namespace Simulation
