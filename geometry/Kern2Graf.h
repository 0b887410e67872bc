// geometry/ - the world-to-screen mapping (Kern2Graf) and vectors with
// polar coordinates (Mathe).  It uses nothing of the program's.
//
// Kern2Graf - the world-to-screen mapping.
//
// A program names a screen rectangle (the viewport) and the world rectangle
// that fills it; world coordinates (y upwards) then convert to pixels (y
// downwards), rounded half-to-even.  There is one mapping for the program.
#pragma once

#include <cstdint>

namespace Kern2Graf {

// ---- The mapping (all zero at start) ----
extern std::int32_t ViewportLeft;    // column of WorldXMin
extern std::int32_t ViewportRight;   // column of WorldXMax
extern std::int32_t ViewportTop;     // row of WorldYMax
extern std::int32_t ViewportBottom;  // row of WorldYMin
extern double WorldXMin, WorldXMax, WorldYMin, WorldYMax;
extern double ScaleX;  // pixels per world unit, set by SetWorld
extern double ScaleY;

void StartUp();
void ShutDown();

// Sets the viewport: both columns first, then both rows.
void SetViewport(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom);
// Sets the world window and computes the scales from the current viewport.
void SetWorld(double xMin, double xMax, double yMin, double yMax);
// Screen column of world x; 2147483647 when out of range or not a number.
std::int32_t WorldToScreenX(double x);
// Screen row of world y; 2147483647 when out of range or not a number.
std::int32_t WorldToScreenY(double y);
// World x of a screen column, not rounded.
double ScreenToWorldX(std::int32_t column);

}  // namespace Kern2Graf
