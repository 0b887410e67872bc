// Mathe - 3-D vectors and polar coordinates.
#pragma once

namespace Mathe {

// A vector with the length that the operation producing it set.
struct Vector3 {
  double Length;
  double X;
  double Y;
  double Z;
};

// Radius, angle in the x-y plane from +x towards +y, angle above the plane;
// angles in radians.
struct Polar3 {
  double Radius;
  double Azimuth;
  double Elevation;
};

void StartUp();
void ShutDown();

// v := the vector of p; its Length is p's Radius, copied.
void PolarToVector(const Polar3& p, Vector3& v);
// result := a + b with its Euclidean length; result may be a or b.
void AddVectors(const Vector3& a, const Vector3& b, Vector3& result);

}  // namespace Mathe
