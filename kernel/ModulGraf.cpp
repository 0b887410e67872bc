// ModulGraf: ellipses and the picture-saving entry.
#include "ModulGraf.h"

#include "KernGraf.h"
#include "canvas/Canvas.h"

#include <algorithm>

namespace ModulGraf {

void StartUp() {}

void ShutDown() {}

void DrawEllipse(int X, int Y, int RadiusX, int RadiusY) {
  using namespace KernGraf;
  if (DrawCanvas == nullptr) return;
  canvas::Canvas& canvas = *DrawCanvas;
  const DeviceColor savedPen = canvas.penColor;
  canvas.penColor = ColorTable[BorderColor];
  // 64-bit box edges: a far-away centre must not wrap around.
  const auto clampEdge = [](long long v) { return static_cast<int>(std::max(-(1LL << 30), std::min(v, 1LL << 30))); };
  canvas.ellipse(clampEdge(static_cast<long long>(X) - RadiusX), clampEdge(static_cast<long long>(Y) - RadiusY),
                 clampEdge(static_cast<long long>(X) + RadiusX), clampEdge(static_cast<long long>(Y) + RadiusY));
  canvas.penColor = savedPen;
}

void SavePicture(const std::string& FileName, int Left, int Top, int Right, int Bottom) {
  KernGraf::SavePicture(FileName, Left, Top, Right, Bottom);
}

}  // namespace ModulGraf
