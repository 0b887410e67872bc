// Three-vectors of the real sky: positions in AU and directions, on the
// axes of the ICRS.
#pragma once

#include <array>
#include <cstddef>
#include <cmath>

namespace Sky {

// A vector of three coordinates, as ERFA takes them (data()).
struct Vector {
  std::array<double, 3> c{};
  constexpr Vector() = default;
  constexpr Vector(double x, double y, double z) : c{x, y, z} {}
  constexpr double& operator[](std::size_t i) { return c[i]; }
  constexpr double operator[](std::size_t i) const { return c[i]; }
  double* data() { return c.data(); }
};

inline Vector operator+(const Vector& a, const Vector& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vector operator-(const Vector& a, const Vector& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vector operator*(double s, const Vector& a) { return {s * a[0], s * a[1], s * a[2]}; }
inline double Dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vector Cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Length(const Vector& a) { return std::sqrt(Dot(a, a)); }
inline Vector Unit(const Vector& a) { return (1 / Length(a)) * a; }
// The angle between two directions, radians; exact also for small angles,
// where the arc cosine loses its digits.
inline double AngleBetween(const Vector& a, const Vector& b) { return std::atan2(Length(Cross(a, b)), Dot(a, b)); }

}  // namespace Sky
