// The Earth's turning under the observer, checked against a computation of
// ERFA's own that shares nothing with the program's path from the sky to a
// place: the Sun's place from ERFA's Earth ephemeris (eraEpv00), turned to
// the true equator and equinox of date (eraPnm00b), its hour angle from
// Greenwich apparent sidereal time at UT1 (eraGst00b), its altitude from
// the spherical triangle.  The Earth turned at TT instead of UT moves the
// Sun's altitude by up to a degree and its highest point by ΔT.
#include "sky/ApparentSky.h"
#include "sky/Ephemeris.h"
#include "sky/Observer.h"
#include "sky/SkyConstants.h"
#include "sky/TimeScales.h"

#include <boost/math/tools/minima.hpp>
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Sky;

// How high the Sun stands at a place at a UT Julian date by ERFA alone,
// radians: geocentric (the Sun's parallax, 9″, left out), without
// refraction, aberration included.
double ErfaSunAltitude(const Place& place, double jdUt) {
  const double tt = TtFromUt(jdUt);
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(tt, 0, heliocentric, barycentric);
  // The Sun from the Earth, moved by the Earth's velocity (AU/day).
  double toSun[3] = {-heliocentric[0][0], -heliocentric[0][1], -heliocentric[0][2]};
  const double distance = eraPm(toSun);
  double natural[3], apparent[3], velocity[3];
  eraSxp(1 / distance, toSun, natural);
  eraSxp(1 / kLightAuPerDay, barycentric[1], velocity);
  eraAb(natural, velocity, distance, std::sqrt(1 - eraPdp(velocity, velocity)), apparent);
  double toDate[3][3], ofDate[3];
  eraPnm00b(tt, 0, toDate);
  eraRxp(toDate, apparent, ofDate);
  double rightAscension = 0, declination = 0;
  eraC2s(ofDate, &rightAscension, &declination);
  const double hourAngle = eraGst00b(jdUt, 0) + place.longitude * kRadiansPerDegree - rightAscension;
  const double latitude = place.latitude * kRadiansPerDegree;
  return std::asin(std::sin(latitude) * std::sin(declination) +
                   std::cos(latitude) * std::cos(declination) * std::cos(hourAngle));
}

// The UT Julian date of the highest point of an altitude within a day.
template <typename F>
double HighestNear(F altitude, double jdUtNoon) {
  const auto [t, height] = boost::math::tools::brent_find_minima([&](double h) { return -altitude(jdUtNoon + h); },
                                                                 -0.25, 0.25, 40);
  return jdUtNoon + t;
}

TEST(EarthsTurning, TheSunsAltitudeAtGreenwichThroughADayIsErfasOwn) {
  const Place greenwich = *PlaceFromText("Greenwich");
  // 2125-12-08, the day of that year's transit, when ΔT is some four
  // minutes and a turning at TT would show it.
  const double midnight = *ParseUtDate("2125-12-08");
  ASSERT_GT(DeltaTSeconds(midnight), 200);
  const auto programs = [&](double jdUt) { return SunAltitude(Vsop87(), greenwich, TtFromUt(jdUt)); };
  for (int hour = 0; hour < 24; ++hour) {
    const double jdUt = midnight + hour / 24.0;
    // 0.005°, 18″: the Sun's parallax and the two ephemerides' few
    // arcseconds; the Earth turned by ΔT is a degree off.
    EXPECT_NEAR(programs(jdUt) / kRadiansPerDegree, ErfaSunAltitude(greenwich, jdUt) / kRadiansPerDegree, 0.005)
        << IsoUt(jdUt);
  }
  // The highest point: 12:00 UT less the equation of time (+8 min in early
  // December), within a second of ERFA's.
  const double noon = midnight + 0.5;
  const double highest = HighestNear(programs, noon);
  const double erfasHighest = HighestNear([&](double jdUt) { return ErfaSunAltitude(greenwich, jdUt); }, noon);
  EXPECT_NEAR((highest - erfasHighest) * kSecondsPerDay, 0, 1) << IsoUt(highest) << " against " << IsoUt(erfasHighest);
  EXPECT_NEAR((noon - highest) * 24 * 60, 8, 1) << "the equation of time, minutes: " << IsoUt(highest);
}

}  // namespace
