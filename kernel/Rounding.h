// Rounding as the whole system does it: to the nearest integer, an exact
// half going to the even neighbour.
#pragma once

#include <cmath>

namespace KernGraf {

// x rounded half-to-even, as a double (no range limit).
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

}  // namespace KernGraf
