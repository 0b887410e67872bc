#include "Mathe.h"

#include <cmath>

namespace Mathe {

void StartUp() {}

void ShutDown() {}

void PolarToVector(const Polar3& p, Vector3& v) {
  const Polar3 in = p;  // read whole before writing
  const double h = in.Radius * std::cos(in.Elevation);
  v.X = h * std::cos(in.Azimuth);
  v.Y = h * std::sin(in.Azimuth);
  v.Z = in.Radius * std::sin(in.Elevation);
  v.Length = in.Radius;
}

void AddVectors(const Vector3& a, const Vector3& b, Vector3& result) {
  const Vector3 first = a, second = b;  // result may alias either input
  result.X = first.X + second.X;
  result.Y = first.Y + second.Y;
  result.Z = first.Z + second.Z;
  result.Length = std::sqrt(result.X * result.X + result.Y * result.Y + result.Z * result.Z);
}

}  // namespace Mathe
