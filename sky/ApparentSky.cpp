#include "sky/ApparentSky.h"

#include "sky/SkyConstants.h"
#include "sky/TimeScales.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>

namespace Sky {

namespace {

// Every moment the series are asked at lies a power of two of a day from
// the moment asked, so that it is exactly that far in a double: then the
// sky at a Julian date is the sky of exactly that date, and a contact,
// found between such dates, to a tenth of a microsecond, where one
// double's Julian date holds 40 µs (each microsecond of a contact moves
// the Sun's distance from a minute's difference by 2.5 km).
//
// The half-width of the central difference that gives the Earth's
// velocity, days (11 min): its error is far below the 0.02″ that
// aberration needs.
constexpr double kVelocityStep = 1.0 / 128;
// Venus's place at the moment and this far either side, days (84 s): the
// parabola through them gives it at the moment its light left, some 140 s
// before, to a millimetre.
constexpr double kVenusStep = 1.0 / 1024;
// Rounds of the light-time iteration: the second changes Venus's place by
// metres, the third by nothing.
constexpr int kLightTimeRounds = 3;
// Rounds from mean to apparent solar time: three leave a microsecond.
constexpr int kSolarTimeRounds = 3;

// A direction moved by the aberration of an observer moving at velocity
// (AU per day), with the Sun at sunDistance (AU): eraAb, the relativistic
// form.
Vector Aberrated(const Vector& direction, const Vector& velocity, double sunDistance) {
  Vector v = (1 / kLightAuPerDay) * velocity;
  const double bm1 = std::sqrt(1 - Dot(v, v));
  Vector natural = direction, apparent{};
  eraAb(natural.data(), v.data(), sunDistance, bm1, apparent.data());
  return apparent;
}

}  // namespace

ApparentSky SkySeenFrom(const Ephemeris& ephemeris, const Observer& observer, double jdTt) {
  const Vector earth = ephemeris.Heliocentric(Body::Earth, jdTt);
  const Vector here = earth + OffsetFromCentre(observer, jdTt);
  // The Earth's velocity about the Sun; the observer's turning with the
  // Earth (at most 0.3″) moves the Sun and Venus alike and is left out.
  const Vector velocity = (1 / (2 * kVelocityStep)) * (ephemeris.Heliocentric(Body::Earth, jdTt + kVelocityStep) -
                                                       ephemeris.Heliocentric(Body::Earth, jdTt - kVelocityStep));
  ApparentSky sky;
  // The Sun is the origin: light time moves it by the few kilometres the
  // Sun moves about the solar system's centre in eight minutes.
  const Vector toSun = -1 * here;
  sky.sun.distance = Length(toSun);
  sky.sun.direction = Aberrated(Unit(toSun), velocity, sky.sun.distance);
  sky.sun.radius = kSunRadiusArcsecAt1Au * kRadiansPerArcsec / sky.sun.distance;

  const Vector venus = ephemeris.Heliocentric(Body::Venus, jdTt);
  const Vector later = ephemeris.Heliocentric(Body::Venus, jdTt + kVenusStep);
  const Vector earlier = ephemeris.Heliocentric(Body::Venus, jdTt - kVenusStep);
  const Vector venusVelocity = (1 / (2 * kVenusStep)) * (later - earlier);
  const Vector venusAcceleration = (1 / (kVenusStep * kVenusStep)) * (later - 2 * venus + earlier);
  Vector toVenus = venus - here;
  for (int round = 0; round < kLightTimeRounds; ++round) {
    const double lightTime = Length(toVenus) / kLightAuPerDay;
    toVenus = venus - lightTime * venusVelocity + (lightTime * lightTime / 2) * venusAcceleration - here;
  }
  sky.venus.distance = Length(toVenus);
  sky.venus.direction = Aberrated(Unit(toVenus), velocity, sky.sun.distance);
  sky.venus.radius = std::asin(kVenusRadiusKm / (sky.venus.distance * kAstronomicalUnitKm));

  sky.separation = AngleBetween(sky.sun.direction, sky.venus.direction);
  return sky;
}

double SunAltitude(const Ephemeris& ephemeris, const Place& place, double jdTt) {
  return Altitude(place, SkySeenFrom(ephemeris, {place}, jdTt).sun.direction, jdTt);
}

bool SunSeen(const Ephemeris& ephemeris, const Place& place, double jdTt) {
  return SunAltitude(ephemeris, place, jdTt) >= kLowestSunSeen;
}

double SunHourAngle(const Ephemeris& ephemeris, double longitude, double jdTt) {
  // The Sun's right ascension on the true equator and equinox of date,
  // against Greenwich apparent sidereal time (IAU 2000B, as the Earth's
  // turning under the observer is reckoned).
  Vector sun = SkySeenFrom(ephemeris, Observer{}, jdTt).sun.direction;
  double toDate[3][3];
  eraPnm00b(jdTt, 0, toDate);
  Vector ofDate{};
  eraRxp(toDate, sun.data(), ofDate.data());
  const double rightAscension = std::atan2(ofDate[1], ofDate[0]);
  const double sidereal = eraGst00b(jdTt, -DeltaTSeconds(UtFromTt(jdTt)) / kSecondsPerDay);
  return eraAnpm(sidereal + longitude * kRadiansPerDegree - rightAscension);
}

Place SubsolarPoint(const Ephemeris& ephemeris, double jdTt) {
  const Vector sun = SkySeenFrom(ephemeris, Observer{}, jdTt).sun.direction;
  const double declination = std::asin(std::clamp(Dot(sun, CelestialPole(jdTt)), -1.0, 1.0));
  return {"", declination / kRadiansPerDegree, -SunHourAngle(ephemeris, 0, jdTt) / kRadiansPerDegree};
}

double UtOfApparentSolarTime(const Ephemeris& ephemeris, double longitude, double dayUt, double hours) {
  // Mean solar time first, then the equation of time (at most a quarter
  // of an hour) by rounds: apparent time runs with UT to a few seconds a
  // day, so that each round leaves a thousandth of the one before.
  double ut = dayUt + (hours - longitude / 15) / 24;
  for (int round = 0; round < kSolarTimeRounds; ++round) {
    const double shown = SunHourAngle(ephemeris, longitude, TtFromUt(ut)) / (2 * kPi) + 0.5;  // days, 0 to 1
    ut += std::remainder(hours / 24 - shown, 1.0);
  }
  return ut;
}

}  // namespace Sky
