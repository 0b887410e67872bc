// The listing of transits that --transits prints: one line a transit.
#pragma once

#include "sky/Ephemeris.h"
#include "sky/Places.h"

#include <string>
#include <vector>

namespace Sky {

// The transits in the years first to last (UT), one line each: the date
// of the greatest transit in UT, the contacts I to IV seen from the Earth's
// centre as hh:mm:ss UT, the least separation of the centres in
// arcseconds; then for each place its contacts and the Sun's altitude at
// each, in degrees (below 0: the place cannot see it).  A contact that
// does not happen there is "--:--:--".
std::string TransitListing(const Ephemeris& ephemeris, int first, int last, const std::vector<Place>& places);

}  // namespace Sky
