// The real sky's constants, each with where it comes from.
#pragma once

namespace Sky {

// The astronomical unit as the IAU defined it in 2012 (Resolution B2), km.
constexpr double kAstronomicalUnitKm = 149'597'870.7;
// The speed of light, km/s (SI), and in AU per day for light time.
constexpr double kLightKmPerSecond = 299'792.458;
constexpr double kSecondsPerDay = 86'400.0;
constexpr double kLightAuPerDay = kLightKmPerSecond * kSecondsPerDay / kAstronomicalUnitKm;
// The Sun's angular radius at 1 AU, arcseconds: Auwers's value, the one the
// Astronomical Almanac and the published transit tables use.
constexpr double kSunRadiusArcsecAt1Au = 959.63;
// Venus's radius, km: the IAU Working Group on Cartographic Coordinates and
// Rotational Elements (Archinal et al. 2018), the solid body.
constexpr double kVenusRadiusKm = 6051.8;
// Mercury's mean radius, km: the same report's (Archinal et al. 2018, from
// MESSENGER), 2439.4 ± 0.1.
constexpr double kMercuryRadiusKm = 2439.4;
// The Earth's equatorial radius, km: WGS84, the ellipsoid the observer's
// place stands on.
constexpr double kEarthEquatorialRadiusKm = 6378.137;
// J2000.0, the epoch of the ephemerides' axes, as a Julian date in TT.
constexpr double kJ2000 = 2'451'545.0;
// Modified Julian dates count from this Julian date.
constexpr double kMjdZero = 2'400'000.5;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180;
constexpr double kRadiansPerArcsec = kPi / (180 * 3600);

}  // namespace Sky
