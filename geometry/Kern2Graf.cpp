#include "Kern2Graf.h"

#include <cmath>

namespace Kern2Graf {

std::int32_t ViewportLeft = 0;
std::int32_t ViewportRight = 0;
std::int32_t ViewportTop = 0;
std::int32_t ViewportBottom = 0;
double WorldXMin = 0, WorldXMax = 0, WorldYMin = 0, WorldYMax = 0;
double ScaleX = 0;
double ScaleY = 0;

namespace {

constexpr double kLimit = 2147483647.0;

// v rounded half-to-even, or 2147483647 when it does not fit (or is NaN).
std::int32_t ToPixel(double v) {
  if (!(std::fabs(v) < kLimit)) return 2147483647;
  return static_cast<std::int32_t>(std::nearbyint(v));
}

}  // namespace

void StartUp() {
  ViewportLeft = ViewportRight = ViewportTop = ViewportBottom = 0;
  WorldXMin = WorldXMax = WorldYMin = WorldYMax = 0;
  ScaleX = ScaleY = 0;
}

void ShutDown() {}

void SetViewport(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
  ViewportLeft = left;
  ViewportRight = right;
  ViewportTop = top;
  ViewportBottom = bottom;
}

void SetWorld(double xMin, double xMax, double yMin, double yMax) {
  WorldXMin = xMin;
  WorldXMax = xMax;
  WorldYMin = yMin;
  WorldYMax = yMax;
  // Column and row differences in 64 bits, so that extreme viewports cannot overflow.
  ScaleX = static_cast<double>(std::int64_t{ViewportRight} - ViewportLeft) / (xMax - xMin);
  ScaleY = static_cast<double>(std::int64_t{ViewportBottom} - ViewportTop) / (yMax - yMin);
}

std::int32_t WorldToScreenX(double x) { return ToPixel((x - WorldXMin) * ScaleX + ViewportLeft); }

std::int32_t WorldToScreenY(double y) { return ToPixel((WorldYMax - y) * ScaleY + ViewportTop); }

double ScreenToWorldX(std::int32_t column) { return (column - static_cast<double>(ViewportLeft)) / ScaleX + WorldXMin; }

}  // namespace Kern2Graf
