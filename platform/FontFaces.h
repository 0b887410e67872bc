// The font faces the program names ("Courier", "System", "MS Sans Serif")
// are names of its own.  Each stands for one font that the platform is sure
// to have, so every machine picks the same font.
#pragma once

#include <string>

namespace platform {

// The family the window system is asked for when the program names `face`.
// Faces without an entry of their own are passed on unchanged.
std::string ResolveFontFamily(const std::string& face);

// Character height in pixels of a font of `points` points on the 96-dpi
// screen the program's sizes were chosen for.
int PointsToPixels(int points);

}  // namespace platform
