// JPL's DE405 as Debian's casacore-data-jpl-de405 keeps it, read by the
// tests as a second ephemeris to hold the program's VSOP87 against.
#pragma once

#include "sky/Ephemeris.h"

#include <memory>
#include <string>
#include <vector>

namespace SkyTests {

// Where Debian puts the table's arrays of coefficients.
constexpr const char* kDe405File = "/usr/share/casacore/data/ephemerides/DE405/table.f0i";

class De405 final : public Sky::Ephemeris {
 public:
  // The table read whole; nullptr when the file cannot be read as one.
  static std::unique_ptr<De405> Read(const std::string& file = kDe405File);
  // The span of Julian dates (TDB) the table covers.
  double first() const;
  double last() const;
  Sky::Vector Heliocentric(Sky::Body body, double jdTt) const override;

  // JPL's bodies in the table, by their order in its records.
  enum Series { kVenus, kEarthMoonBarycentre, kMoon, kSun, kMercury };
  // A body's position, km from the solar system's barycentre (the Moon's
  // from the Earth's centre), on the ICRS's axes.
  Sky::Vector Position(Series series, double jdTdb) const;

 private:
  std::vector<std::vector<double>> records_;  // each 32 days' coefficients
};

}  // namespace SkyTests
