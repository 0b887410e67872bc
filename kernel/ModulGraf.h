// ModulGraf - ellipses and the picture-saving entry that programs call.
#pragma once

#include <string>

namespace ModulGraf {

void StartUp();
void ShutDown();

// Ellipse in the box X-RadiusX .. X+RadiusX, Y-RadiusY .. Y+RadiusY (right and
// bottom excluded), filled with the current fill, outlined in BorderColor.
void DrawEllipse(int X, int Y, int RadiusX, int RadiusY);
// Saves the inclusive rectangle as a BMP file (passed on to the kernel).
void SavePicture(const std::string& FileName, int Left, int Top, int Right, int Bottom);

}  // namespace ModulGraf
