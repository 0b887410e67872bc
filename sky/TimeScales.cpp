#include "sky/TimeScales.h"

#include "sky/SkyConstants.h"

#include <erfa.h>

#include <algorithm>
#include <cstdio>

namespace Sky {

namespace {

// The length of the Gregorian year, days: the decimal year's unit.
constexpr double kGregorianYear = 365.2425;

// The decimal year of a Julian date.
double DecimalYear(double jd) { return 2000.0 + (jd - 2'451'544.5) / kGregorianYear; }

struct Calendar {
  int year, month, day, hour, minute, second;
};

// A Julian date rounded to the whole second (or, with minutes, to the whole
// minute), in its calendar's parts.
Calendar CalendarOf(double jd, bool minutes = false) {
  int ymdhms[4] = {};
  int year = 0, month = 0, day = 0;
  // The date in two parts keeps the day's fraction exact for the rounding;
  // ERFA's resolution -2 is the minute.
  const double whole = 2'400'000.5;
  eraD2dtf("", minutes ? -2 : 0, whole, jd - whole, &year, &month, &day, ymdhms);
  return {year, month, day, ymdhms[0], ymdhms[1], ymdhms[2]};
}

}  // namespace

// Espenak and Meeus's polynomials, "Polynomial expressions for Delta T"
// (NASA's Five Millennium Canon of Solar Eclipses, 2006; eclipse.gsfc.nasa.gov
// /SEhelp/deltatpoly2004.html), for the years this program covers, taken
// at the exact fraction of the year rather than at mid-month.
double DeltaTSeconds(double jd) {
  const double y = std::clamp(DecimalYear(jd), static_cast<double>(kFirstYear), kLastYear + 1.0);
  if (y < 1700) {
    const double t = y - 1600;
    return 120 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129;
  }
  if (y < 1800) {
    const double t = y - 1700;
    return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1'174'000)));
  }
  if (y < 1860) {
    const double t = y - 1800;
    return 13.72 + t * (-0.332447 + t * (0.0068612 + t * (0.0041116 + t * (-0.00037436 +
           t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
  }
  if (y < 1900) {
    const double t = y - 1860;
    return 7.62 + t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233'174))));
  }
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + t * (0.407 + t * (-1.0 / 233 + t / 2547));
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + t * (1.067 + t * (-1.0 / 260 - t / 718));
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  }
  if (y < 2050) {
    const double t = y - 2000;
    return 62.92 + t * (0.32217 + t * 0.005589);
  }
  const double u = (y - 1820) / 100;
  if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

double TtFromUt(double jdUt) { return jdUt + DeltaTSeconds(jdUt) / kSecondsPerDay; }

double UtFromTt(double jdTt) {
  // ΔT moves by far less than a second in a minute: two rounds agree.
  double ut = jdTt - DeltaTSeconds(jdTt) / kSecondsPerDay;
  ut = jdTt - DeltaTSeconds(ut) / kSecondsPerDay;
  return ut;
}

std::optional<double> ParseUtDate(const std::string& text) {
  // The digits of each field, where the form has them; the separators
  // between.  Nothing else may stand in the text.
  static constexpr const char* kForm = "dddd-dd-ddTdd:dd:dd";
  const std::size_t length = text.size();
  if (length != 10 && length != 16 && length != 19) return std::nullopt;
  for (std::size_t i = 0; i < length; ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) return std::nullopt;
  }
  const auto number = [&](std::size_t at, std::size_t digits) {
    return at + digits <= length ? std::stoi(text.substr(at, digits)) : 0;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (year < kFirstYear || year > kLastYear || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  double start = 0, days = 0;
  // eraCal2jd refuses a month or a day that the month does not have.
  if (eraCal2jd(year, month, day, &start, &days) != 0) return std::nullopt;
  return start + days + (hour * 3600 + minute * 60 + second) / kSecondsPerDay;
}

double YearStartUt(int year) {
  double start = 0, days = 0;
  eraCal2jd(year, 1, 1, &start, &days);
  return start + days;
}

ShownUt ShownUtOf(double jdUt, ShownTo precision) {
  const bool minutes = precision == ShownTo::Minute;
  const Calendar c = CalendarOf(jdUt, minutes);
  char date[16], time[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", c.year, c.month, c.day);
  if (minutes) std::snprintf(time, sizeof time, "%02d:%02d", c.hour, c.minute);
  else std::snprintf(time, sizeof time, "%02d:%02d:%02d", c.hour, c.minute, c.second);
  return {date, time};
}

std::string IsoUt(double jdUt) {
  const ShownUt shown = ShownUtOf(jdUt, ShownTo::Second);
  return shown.date + "T" + shown.time + "Z";
}

std::string DateOf(double jdUt) { return ShownUtOf(jdUt, ShownTo::Second).date; }

std::string TimeOf(double jdUt) { return ShownUtOf(jdUt, ShownTo::Second).time; }

}  // namespace Sky
