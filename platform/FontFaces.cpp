#include "FontFaces.h"

#include <cctype>

namespace platform {

namespace {

struct FaceEntry {
  const char* face;
  const char* family;
};

#ifdef _WIN32
// Windows' own faces of the same metrics, installed on every Windows.
constexpr FaceEntry kFaces[] = {
    {"Courier", "Courier New"},
    {"System", "Lucida Console"},
    {"MS Sans Serif", "Arial"},
};
#else
// Metric-compatible stand-ins from fonts-liberation and fonts-dejavu-core.
// fontconfig's own aliases differ between machines (Courier becomes Nimbus
// Mono PS where the URW fonts are installed), so the choice is made here.
constexpr FaceEntry kFaces[] = {
    {"Courier", "Liberation Mono"},
    {"System", "DejaVu Sans Mono"},
    {"MS Sans Serif", "Liberation Sans"},
};
#endif

bool SameIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return i == a.size() && b[i] == '\0';
}

}  // namespace

std::string ResolveFontFamily(const std::string& face) {
  for (const FaceEntry& entry : kFaces) {
    if (SameIgnoringCase(face, entry.face)) return entry.family;
  }
  return face;
}

int PointsToPixels(int points) {
  // Points at 96 pixels per inch, rounded half away from zero.
  const long long scaled = static_cast<long long>(points) * 96;
  const long long pixels = (scaled >= 0 ? scaled + 36 : scaled - 36) / 72;
  return static_cast<int>(pixels);
}

}  // namespace platform
