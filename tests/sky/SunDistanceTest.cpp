// The Sun's distance in km from two places' contacts, by Delisle's and by
// Halley's method: the exact reduction gives back the astronomical unit,
// the calculator's sum comes near it, and the bound for timing errors of
// 10 s holds on a seeded table of such errors.
#include "sky/SkyConstants.h"
#include "sky/SunDistance.h"
#include "sky/TimeScales.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using namespace Sky;

struct Campaign {
  int year;
  const char* first;
  const char* second;
};
// Places far apart in latitude, as the expeditions chose them.
const Campaign kCampaigns[] = {
    {1769, "Vardø", "Point Venus"},
    {1769, "Hudson Bay", "Point Venus"},
    {2004, "Cape Town", "Vardø"},
    {2012, "Vardø", "Point Venus"},
};

struct Timed {
  Passage centre;
  TimedPlace first, second;
};

Timed TimedBy(const Campaign& c) {
  const Passage centre = TransitsInYears(Vsop87(), c.year, c.year).front();
  const auto at = [&](const char* name) {
    const Place place = *PlaceFromText(name);
    return TimedPlace{place, PassageSeenFrom(Vsop87(), {place}, centre.greatest).contacts};
  };
  return {centre, at(c.first), at(c.second)};
}

std::string Name(const Campaign& c, Method m) {
  return std::to_string(c.year) + " " + c.first + "-" + c.second + (m == Method::Delisle ? " Delisle" : " Halley");
}

TEST(SunDistance, ThePlacesOwnContactsGiveBackTheAstronomicalUnit) {
  for (const Campaign& c : kCampaigns) {
    const Timed timed = TimedBy(c);
    for (const Method method : {Method::Delisle, Method::Halley}) {
      const auto d = SunDistanceFrom(Vsop87(), method, timed.centre, timed.first, timed.second);
      ASSERT_TRUE(d.has_value()) << Name(c, method);
      // The astronomical unit itself, to the reduction's precision (the
      // issue's 0.1 % is 150,000 km).
      EXPECT_NEAR(d->exactKm, kAstronomicalUnitKm, 1000) << Name(c, method);
      // The sum takes the parallax as small and the paths as straight.
      EXPECT_NEAR(d->sumKm, kAstronomicalUnitKm, 0.05 * kAstronomicalUnitKm) << Name(c, method);
      // Durations that differ by many minutes: the parallax Halley measures.
      if (method == Method::Halley) {
        EXPECT_GT(std::abs(d->timedDifference), 300) << Name(c, method);
      }
    }
  }
}

TEST(SunDistance, TimingErrorsOfTenSecondsStayWithinTheBoundTheMethodGives) {
  std::mt19937 random(2027);
  // Errors uniform in ±10 s from mt19937's raw numbers, the same in every
  // build, with the four extremes of the two places' errors first.
  const auto error = [&] { return (static_cast<double>(random()) / 4294967295.0 * 2 - 1) * kTimingError; };
  for (const Campaign& c : {kCampaigns[0], kCampaigns[3]}) {
    const Timed timed = TimedBy(c);
    for (const Method method : {Method::Delisle, Method::Halley}) {
      const auto truth = SunDistanceFrom(Vsop87(), method, timed.centre, timed.first, timed.second);
      ASSERT_TRUE(truth.has_value());
      double farthest = 0;
      for (int k = 0; k < 8; ++k) {
        Timed moved = timed;
        for (int i = 0; i < 4; ++i) {
          const double extreme = (k < 4 ? ((k >> (i % 2)) & 1 ? 1 : -1) : 0) * kTimingError;
          const double a = k < 4 ? extreme : error(), b = k < 4 ? -extreme : error();
          if (moved.first.contacts[i]) *moved.first.contacts[i] += a / kSecondsPerDay;
          if (moved.second.contacts[i]) *moved.second.contacts[i] += b / kSecondsPerDay;
        }
        const auto d = SunDistanceFrom(Vsop87(), method, timed.centre, moved.first, moved.second);
        ASSERT_TRUE(d.has_value()) << Name(c, method) << " case " << k;
        const double off = std::abs(d->exactKm - kAstronomicalUnitKm);
        // Within the bound, to the reduction's precision.
        EXPECT_LE(off, truth->tenSecondsKm + 100) << Name(c, method) << " case " << k;
        farthest = std::max(farthest, off);
      }
      // The bound is no empty promise: the worst errors come near it.
      EXPECT_GT(farthest, 0.5 * truth->tenSecondsKm) << Name(c, method);
    }
  }
}

TEST(SunDistance, PlacesThatTimeNothingApartGiveNoDistance) {
  const Timed timed = TimedBy(kCampaigns[3]);
  EXPECT_FALSE(SunDistanceFrom(Vsop87(), Method::Delisle, timed.centre, timed.first, timed.first).has_value());
  TimedPlace blind = timed.second;
  blind.contacts = {};
  EXPECT_FALSE(SunDistanceFrom(Vsop87(), Method::Halley, timed.centre, timed.first, blind).has_value());
}

}  // namespace
