// Polar coordinates to vectors, and vector sums with their length.
#include "geometry/Mathe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Mathe;

// Checks the conversion from polar form and the vector sum, both of which write into a vector the
// caller passes in. Vector3 lists its length before X, Y and Z; Polar3 lists the radius, the angle
// within the XY plane and the angle above it. Both tests treat the stored length as separate data:
// the conversion copies the radius, sign included, while the sum works it out anew.
TEST(Vectors, PolarToVector) {
  struct Case {
    Polar3 p;
    Vector3 expected;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {{1, 0, 0}, {1, 1, 0, 0}},
      {{0.72, pi, 0}, {0.72, -0.72, 0, 0}},
      {{2, pi / 2, pi / 2}, {2, 0, 0, 2}},
      {{-1, 0, 0}, {-1, -1, 0, 0}},  // a negative radius points the other way
  };
  for (const Case& c : cases) {
    // Starts from 99 so that a component left unwritten fails the comparison.
    Vector3 v{99, 99, 99, 99};
    PolarToVector(c.p, v);
    EXPECT_DOUBLE_EQ(v.Length, c.expected.Length) << "copied, not recomputed";
    EXPECT_NEAR(v.X, c.expected.X, 1e-15);
    EXPECT_NEAR(v.Y, c.expected.Y, 1e-15);
    EXPECT_NEAR(v.Z, c.expected.Z, 1e-15);
  }
  Vector3 v{};
  PolarToVector({0.72, pi, 0}, v);
  volatile double angle = pi;  // the library's sine, as the code gets it, not the compiler's
  EXPECT_EQ(v.Y, 0.72 * std::sin(angle)) << "the double sine of pi, not zero";
}

TEST(Vectors, AddVectorsRecomputesTheLengthAndMayWriteOverAnInput) {
  const Vector3 a{42, 1, 0, 0};
  Vector3 b{-7, 0, 0.75, 0};
  Vector3 sum{};
  AddVectors(a, b, sum);
  EXPECT_DOUBLE_EQ(sum.X, 1);
  EXPECT_DOUBLE_EQ(sum.Y, 0.75);
  EXPECT_DOUBLE_EQ(sum.Z, 0);
  // The square root of 1 + 0.5625 is 1.25; the stored 42 and -7 play no part.
  EXPECT_DOUBLE_EQ(sum.Length, 1.25) << "the inputs' lengths are ignored";
  AddVectors(a, b, b);
  EXPECT_DOUBLE_EQ(b.X, sum.X);
  EXPECT_DOUBLE_EQ(b.Y, sum.Y);
  EXPECT_DOUBLE_EQ(b.Length, sum.Length);
  Vector3 c{0, 1, 2, 3};
  AddVectors(c, c, c);
  EXPECT_DOUBLE_EQ(c.Z, 6);
}
