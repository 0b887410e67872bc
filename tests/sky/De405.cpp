#include "De405.h"

#include "sky/SkyConstants.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace SkyTests {

namespace {

// casacore keeps the table's column "x" (each row one record of JPL's
// binary file, its two dates left out) in an array file: after a 16-byte
// header, each row as three little-endian 32-bit integers (a count of
// references, the number of axes, 1, and the length, 1018) and the doubles.
constexpr std::size_t kFileHeader = 16;
constexpr std::int32_t kRecordLength = 1018;
constexpr std::size_t kRowBytes = 12 + kRecordLength * sizeof(double) + 4;
// The table's column MJD: the first row starts on MJD 36912 (1959 December
// 10, TDB), each row 32 days after the one before.
constexpr double kFirstMjd = 36'912;
constexpr double kRecordDays = 32;
// The Earth-Moon mass ratio of DE405 (the table's keyword EMRAT).
constexpr double kEarthMoonMassRatio = 81.30056;

// Where a body's coefficients start in a record (JPL's pointer table,
// less the two dates and counted from 0), how many each coordinate has,
// and in how many parts the 32 days are cut.
struct Layout {
  int start, coefficients, parts;
};
constexpr Layout kLayouts[] = {
    {168, 10, 2},  // Venus
    {228, 13, 2},  // the Earth-Moon barycentre
    {438, 13, 8},  // the Moon, geocentric
    {750, 11, 2},  // the Sun
    {0, 14, 4},    // Mercury
};

std::int32_t Int32At(const std::string& bytes, std::size_t at) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

}  // namespace

std::unique_ptr<De405> De405::Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto table = std::make_unique<De405>();
  for (std::size_t at = kFileHeader; at + kRowBytes <= bytes.size() + 4; at += kRowBytes) {
    if (Int32At(bytes, at + 4) != 1 || Int32At(bytes, at + 8) != kRecordLength) return nullptr;
    std::vector<double> record(kRecordLength);
    std::memcpy(record.data(), bytes.data() + at + 12, kRecordLength * sizeof(double));
    table->records_.push_back(std::move(record));
  }
  if (table->records_.empty()) return nullptr;
  return table;
}

double De405::first() const { return Sky::kMjdZero + kFirstMjd; }
double De405::last() const { return first() + kRecordDays * static_cast<double>(records_.size()); }

Sky::Vector De405::Position(Series series, double jdTdb) const {
  const double days = jdTdb - first();
  const auto row = std::min(static_cast<std::size_t>(std::max(0.0, std::floor(days / kRecordDays))), records_.size() - 1);
  const std::vector<double>& record = records_[row];
  const Layout& layout = kLayouts[series];
  const double partDays = kRecordDays / layout.parts;
  const double inRecord = days - static_cast<double>(row) * kRecordDays;
  const int part = std::min(static_cast<int>(inRecord / partDays), layout.parts - 1);
  // The Chebyshev polynomials' argument, −1 to 1 over the part.
  const double x = 2 * (inRecord - part * partDays) / partDays - 1;
  Sky::Vector position{};
  for (int axis = 0; axis < 3; ++axis) {
    const double* c = record.data() + layout.start + (part * 3 + axis) * layout.coefficients;
    double before = 1, now = x, sum = c[0] + c[1] * x;
    for (int k = 2; k < layout.coefficients; ++k) {
      const double next = 2 * x * now - before;
      sum += c[k] * next;
      before = now;
      now = next;
    }
    position[axis] = sum;
  }
  return position;
}

Sky::Vector De405::Heliocentric(Sky::Body body, double jdTt) const {
  const Sky::Vector sun = Position(kSun, jdTt);
  Sky::Vector km{};
  if (body == Sky::Body::Venus) {
    km = Position(kVenus, jdTt) - sun;
  } else if (body == Sky::Body::Mercury) {
    km = Position(kMercury, jdTt) - sun;
  } else {
    km = Position(kEarthMoonBarycentre, jdTt) - (1 / (1 + kEarthMoonMassRatio)) * Position(kMoon, jdTt) - sun;
  }
  return (1 / Sky::kAstronomicalUnitKm) * km;
}

}  // namespace SkyTests
