#include "sky/TransitListing.h"

#include "sky/SkyConstants.h"
#include "sky/SunDistance.h"
#include "sky/TimeScales.h"
#include "sky/Transits.h"

#include <cstdio>

namespace Sky {

namespace {

constexpr const char* kNoContact = "--:--:--";

std::string ContactTime(const std::optional<double>& tt) { return tt ? TimeOf(UtFromTt(*tt)) : kNoContact; }

}  // namespace

std::string TransitListing(const Ephemeris& ephemeris, int first, int last, const std::vector<Place>& places) {
  std::string listing;
  for (const Passage& transit : TransitsInYears(ephemeris, first, last)) {
    std::string line = DateOf(UtFromTt(transit.greatest));
    for (int contact = kFirst; contact <= kFourth; ++contact) {
      line += std::string("  ") + kContactNames[contact] + " " + ContactTime(transit.contacts[contact]);
    }
    char least[32];
    std::snprintf(least, sizeof least, "  %.1f\"", transit.leastSeparation / kRadiansPerArcsec);
    line += least;
    for (const Place& place : places) {
      // The contacts the page of contacts and the disc give, to the second.
      const TimedPlace there = TimedPlaceOf(ephemeris, place, transit);
      line += "  |  " + place.name + ":";
      for (int contact = kFirst; contact <= kFourth; ++contact) {
        line += std::string(" ") + kContactNames[contact] + " " + ContactTime(there.contacts[contact]);
        if (!there.contacts[contact]) continue;
        const double tt = *there.contacts[contact];
        const double altitude = SunAltitude(ephemeris, place, tt);
        char degrees[24];
        std::snprintf(degrees, sizeof degrees, " %+.1f°", altitude / kRadiansPerDegree);
        line += degrees;
      }
    }
    listing += line + "\n";
  }
  return listing;
}

}  // namespace Sky
