// Transits of Venus: the inferior conjunctions, and the contacts of
// Venus's disc with the Sun's as an observer sees them.
#pragma once

#include "sky/ApparentSky.h"

#include <array>
#include <optional>
#include <vector>

namespace Sky {

// The four contacts: I and IV where the discs touch outside (the
// separation of the centres is the sum of the radii), II and III inside
// (their difference).
enum Contact { kFirst = 0, kSecond = 1, kThird = 2, kFourth = 3 };
// Their names, as the tables write them.
constexpr const char* kContactNames[4] = {"I", "II", "III", "IV"};

struct Passage {
  double greatest = 0;         // TT of the least separation of the centres
  double leastSeparation = 0;  // radians
  std::array<std::optional<double>, 4> contacts;  // TT; none where the discs do not reach
  bool transit() const { return contacts[kFirst].has_value(); }
  // II to III: how long Venus stands wholly on the Sun, days.
  std::optional<double> insideDuration() const;
};

// Venus's passage by the Sun seen by the observer, near a moment within a
// day of the least separation.
Passage PassageSeenFrom(const Ephemeris& ephemeris, const Observer& observer, double nearTt);

// The moments (TT) at which Venus passes between the Sun and the Earth,
// in heliocentric longitude on the ecliptic, from one Julian date to
// another, in either order of the two.
std::vector<double> InferiorConjunctions(const Ephemeris& ephemeris, double fromTt, double toTt);

// The passages of Venus seen from the Earth's centre at each inferior
// conjunction in the years first to last (UT), and those that are transits.
std::vector<Passage> PassagesInYears(const Ephemeris& ephemeris, int first, int last);
std::vector<Passage> TransitsInYears(const Ephemeris& ephemeris, int first, int last);

// The next transit seen from the Earth's centre after the moment (TT),
// or before it when backwards.
Passage NextTransit(const Ephemeris& ephemeris, double fromTt, bool backwards);

}  // namespace Sky
