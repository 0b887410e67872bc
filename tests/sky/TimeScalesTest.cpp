// ΔT, and dates read and written in UT.
#include "sky/SkyConstants.h"
#include "sky/TimeScales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Sky;

TEST(DeltaT, MatchesTheMeasuredValuesAndJumpsNowhere) {
  // ΔT as measured (Morrison and Stephenson 2004; the IERS from 1962), at the
  // start of each year, in seconds, with how far a polynomial may stray
  // (the one from 2005 on was a forecast, 0.6 s high by 2010).
  struct Measured {
    int year;
    double seconds, within;
  };
  const Measured measured[] = {{1650, 50, 5},      {1700, 9, 3},      {1800, 13.7, 1},  {1900, -2.7, 1},
                               {1950, 29.1, 0.5},  {1975, 45.5, 0.5}, {2000, 63.8, 0.5}, {2010, 66.1, 1}};
  for (const Measured& m : measured) {
    EXPECT_NEAR(DeltaTSeconds(YearStartUt(m.year)), m.seconds, m.within) << m.year;
  }
  // At each seam of the polynomials a mistyped coefficient jumps.
  for (const int seam : {1700, 1800, 1860, 1900, 1920, 1941, 1961, 1986, 2005, 2050, 2150}) {
    const double at = 2'451'544.5 + (seam - 2000) * 365.2425;
    EXPECT_NEAR(DeltaTSeconds(at - 1e-6), DeltaTSeconds(at + 1e-6), 1.0) << seam;
  }
}

TEST(DeltaT, UtAndTtGoBackAndForthExactly) {
  for (const int year : {1639, 1769, 1882, 2012, 2117}) {
    const double ut = YearStartUt(year) + 0.3;
    EXPECT_NEAR(UtFromTt(TtFromUt(ut)), ut, 1e-4 / kSecondsPerDay) << year;
  }
}

TEST(UtDates, ReadAsWrittenAndRefusedOtherwise) {
  struct Case {
    const char* text;
    const char* iso;  // nullptr: refused
  };
  const Case cases[] = {
      {"2012-06-05", "2012-06-05T00:00:00Z"},     {"2012-06-05T21:30", "2012-06-05T21:30:00Z"},
      {"1769-06-03T19:15:24", "1769-06-03T19:15:24Z"}, {"1600-01-01", "1600-01-01T00:00:00Z"},
      {"2200-12-31T23:59:59", "2200-12-31T23:59:59Z"}, {"2000-02-29", "2000-02-29T00:00:00Z"},
      {"1599-12-31", nullptr},  {"2201-01-01", nullptr}, {"1900-02-29", nullptr}, {"2012-13-01", nullptr},
      {"2012-06-31", nullptr},  {"2012-06-05T24:00", nullptr}, {"2012-06-05T21:60", nullptr},
      {"2012-6-5", nullptr},    {"2012-06-05 21:30", nullptr}, {"2012-06-05T21", nullptr}, {"", nullptr},
      {"2012-06-05T21:30Z", nullptr}, {"+012-06-05", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<double> jd = ParseUtDate(c.text);
    if (c.iso == nullptr) {
      EXPECT_FALSE(jd.has_value()) << c.text;
    } else {
      ASSERT_TRUE(jd.has_value()) << c.text;
      EXPECT_EQ(IsoUt(*jd), c.iso) << c.text;
    }
  }
}

TEST(UtDates, AShownTimeIsRoundedOnceIntoItsDate) {
  // Each moment as a clock of minutes and one of seconds show it, date and
  // time of day from the same rounding.
  struct Case {
    const char* moment;
    double extraSeconds;
    const char* minute[2];
    const char* second[2];
  };
  const Case cases[] = {
      {"2012-06-05T21:29:31", 0, {"2012-06-05", "21:30"}, {"2012-06-05", "21:29:31"}},
      {"2012-06-05T21:29:29", 0, {"2012-06-05", "21:29"}, {"2012-06-05", "21:29:29"}},
      // Rounded once: 29.6 s is under half a minute, though it rounds to 30 s.
      {"2012-06-05T21:29:29", 0.6, {"2012-06-05", "21:29"}, {"2012-06-05", "21:29:30"}},
      // The clock of a run to a transit at midnight: the next day's 00:00.
      {"2012-06-05T23:59:30", 0, {"2012-06-06", "00:00"}, {"2012-06-05", "23:59:30"}},
      {"2012-06-05T23:59:40", 0, {"2012-06-06", "00:00"}, {"2012-06-05", "23:59:40"}},
      {"2012-06-05T23:59:59", 0.6, {"2012-06-06", "00:00"}, {"2012-06-06", "00:00:00"}},
      // Into the next month and the next year.
      {"1769-06-30T23:59:45", 0, {"1769-07-01", "00:00"}, {"1769-06-30", "23:59:45"}},
      {"2117-12-31T23:59:59", 0.6, {"2118-01-01", "00:00"}, {"2118-01-01", "00:00:00"}},
      {"2012-06-05T23:59:29", 0, {"2012-06-05", "23:59"}, {"2012-06-05", "23:59:29"}},
  };
  for (const Case& c : cases) {
    const double jd = *ParseUtDate(c.moment) + c.extraSeconds / kSecondsPerDay;
    const ShownUt minute = ShownUtOf(jd, ShownTo::Minute), second = ShownUtOf(jd, ShownTo::Second);
    EXPECT_EQ(minute.date + " " + minute.time, std::string(c.minute[0]) + " " + c.minute[1]) << c.moment;
    EXPECT_EQ(second.date + " " + second.time, std::string(c.second[0]) + " " + c.second[1]) << c.moment;
    EXPECT_EQ(IsoUt(jd), std::string(c.second[0]) + "T" + c.second[1] + "Z") << c.moment;
  }
}

}  // namespace
