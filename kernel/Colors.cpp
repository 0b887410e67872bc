// The colour table: the standard palette and the display's rendering of a
// requested colour.
#include "KernGraf.h"

#include "canvas/Canvas.h"

#include <cstdint>

namespace KernGraf {

namespace {

struct PaletteEntry {
  int red, green, blue;  // 6-bit intensities, 0 to 63
};

// The system's own 16-colour palette; LoadStandardPalette scales it by 4.
constexpr PaletteEntry kStandardPalette[16] = {
    {0, 0, 0},    {0, 0, 40},   {0, 40, 0},   {0, 40, 40},  {40, 7, 7},   {40, 0, 40},
    {40, 30, 0},  {49, 49, 49}, {26, 26, 26}, {0, 0, 63},   {9, 63, 9},   {0, 63, 63},
    {63, 10, 10}, {44, 0, 63},  {63, 63, 18}, {63, 63, 63},
};

}  // namespace

void SetRGBColor(int Index, int Scale, int Red, int Green, int Blue) {
  // A plain sum of the three products, as the device colour is formed.
  const std::int64_t sum = static_cast<std::int64_t>(Scale) * Red + 256LL * Scale * Green +
                           65536LL * Scale * Blue;
  const DeviceColor requested = static_cast<DeviceColor>(sum) & 0xFFFFFF;
  if (DrawCanvas == nullptr) {
    ColorTable.Set(Index, requested);
    return;
  }
  // Writing and reading back the pixel (0, 0) yields what the display shows.
  DrawCanvas->setPixel(0, 0, requested);
  ColorTable.Set(Index, DrawCanvas->pixel(0, 0));
}

void LoadStandardPalette() {
  for (int i = 0; i <= 255; ++i) {
    const PaletteEntry& e = kStandardPalette[i % 16];
    SetRGBColor(i, 4, e.red, e.green, e.blue);
  }
  ColorWhite = 15;
  ColorBlack = 0;
  ColorBlue = 1;
  ColorGreen = 2;
  ColorCyan = 3;
  ColorRed = 4;
  ColorMagenta = 5;
  ColorBrown = 6;
  ColorLightGray = 7;
  ColorDarkGray = 8;
  ColorLightBlue = 9;
  ColorLightGreen = 10;
  ColorLightCyan = 11;
  ColorLightRed = 12;
  ColorLightMagenta = 13;
  ColorYellow = 14;
  SetRGBColor(15, 1, 255, 255, 255);  // only entry 15 becomes pure white
  TextBackground = ColorWhite;
}

}  // namespace KernGraf
