// Plain value types shared by the platform layer and the kernel, free of Qt.
#pragma once

#include <cstdint>

namespace platform {

// A device colour as the kernel stores it: red in the lowest byte, then
// green, then blue, and 0 in the top byte.
using DeviceColor = std::uint32_t;

constexpr DeviceColor MakeDeviceColor(int red, int green, int blue) {
  return static_cast<DeviceColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(DeviceColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(DeviceColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(DeviceColor c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr DeviceColor kWhite = MakeDeviceColor(255, 255, 255);
constexpr DeviceColor kBlack = 0;

// A point in screen pixels: origin top left, y downwards.
struct Point {
  int x;
  int y;
};

}  // namespace platform
