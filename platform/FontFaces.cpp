#include "FontFaces.h"

#include <cstdlib>

namespace platform {

namespace {

struct FaceEntry {
  const char* face;
  const char* family;
};

// Metric-compatible stand-ins from fonts-liberation and fonts-dejavu-core.
// fontconfig's own aliases differ between machines (Courier becomes Nimbus
// Mono PS where the URW fonts are installed), so the choice is made here.
constexpr FaceEntry kFaces[] = {
    {"Courier", "Liberation Mono"},
    {"System", "DejaVu Sans Mono"},
    {"MS Sans Serif", "Liberation Sans"},
};

}  // namespace

QString ResolveFontFamily(const std::string& face) {
  for (const FaceEntry& entry : kFaces) {
    if (QString::fromLatin1(entry.face).compare(QString::fromLatin1(face.c_str()), Qt::CaseInsensitive) == 0) {
      return QString::fromLatin1(entry.family);
    }
  }
  return QString::fromLatin1(face.c_str());
}

int PointsToPixels(int points) {
  // Rounded like the original platform's MulDiv(points, 96, 72).
  const long long scaled = static_cast<long long>(points) * 96;
  const long long pixels = (scaled >= 0 ? scaled + 36 : scaled - 36) / 72;
  return static_cast<int>(pixels);
}

}  // namespace platform
