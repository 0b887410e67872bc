// The real sky's clock: Julian dates in Universal Time (UT, the Earth's
// turning, the time a user gives and reads) and in Terrestrial Time (TT,
// the ephemerides' uniform time), ΔT between them, and dates as text.
#pragma once

#include <optional>
#include <string>

namespace Sky {

// The years the real sky covers: VSOP87's planets hold to a second of a
// contact there, and ΔT's polynomials are the measured values from 1620
// on, a fit of the historical record before, and a forecast after today
// (tens of seconds off by 2100, a few minutes by 2200).
constexpr int kFirstYear = 1600;
constexpr int kLastYear = 2200;

// ΔT = TT − UT in seconds at a Julian date (either scale: over the minute
// between them ΔT changes by microseconds), from kFirstYear to kLastYear;
// beyond them its value at the nearer end.
double DeltaTSeconds(double jd);
double TtFromUt(double jdUt);
double UtFromTt(double jdTt);

// "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", in UT, with a
// year from kFirstYear to kLastYear: its Julian date in UT, or nothing for
// anything else.
std::optional<double> ParseUtDate(const std::string& text);
// The Julian date of 0h UT on 1 January of a year (Gregorian calendar).
double YearStartUt(int year);

// A UT Julian date as it is shown, to the minute or to the second: its date
// and its time of day from one rounding, so that 23:59:40 shown to the
// minute is the next day's "00:00", and 23:59:59.6 shown to the second the
// next day's "00:00:00".
struct ShownUt {
  std::string date;  // "2012-06-05"
  std::string time;  // "22:09" or "22:09:38"
};
enum class ShownTo { Minute, Second };
ShownUt ShownUtOf(double jdUt, ShownTo precision);
// A UT Julian date, rounded to the second, as ISO 8601 says it:
// "2012-06-05T22:09:38Z".
std::string IsoUt(double jdUt);
// Its date and its time of day, rounded to the second.
std::string DateOf(double jdUt);
std::string TimeOf(double jdUt);

}  // namespace Sky
