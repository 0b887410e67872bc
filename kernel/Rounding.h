// Rounding as the whole system does it: to the nearest integer, an exact
// half going to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>

namespace KernGraf {

// x rounded half-to-even, as a double (no range limit).
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

// x rounded half-to-even; x must fit a 64-bit integer.
inline std::int64_t RoundToInt64(double x) { return static_cast<std::int64_t>(std::nearbyint(x)); }

}  // namespace KernGraf
