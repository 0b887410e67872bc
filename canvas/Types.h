// Plain value types shared by the platform layer and the kernel, free of any
// window system.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace canvas {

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

// A rectangle of pixels: columns x..x+width-1, rows y..y+height-1.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // The rectangle from corner to corner, both corners included.
  static constexpr Rect FromCorners(int left, int top, int right, int bottom) {
    return {left, top, right - left + 1, bottom - top + 1};
  }
  constexpr int left() const { return x; }
  constexpr int top() const { return y; }
  constexpr int right() const { return x + width - 1; }    // the last column
  constexpr int bottom() const { return y + height - 1; }  // the last row
  constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
  constexpr Rect intersected(const Rect& o) const {
    const int l = std::max(x, o.x), t = std::max(y, o.y);
    const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    return r < l || b < t ? Rect{} : FromCorners(l, t, r, b);
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  constexpr Rect united(const Rect& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    return FromCorners(std::min(x, o.x), std::min(y, o.y), std::max(right(), o.right()), std::max(bottom(), o.bottom()));
  }
  constexpr bool contains(const Rect& o) const {
    return o.isEmpty() || (o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom());
  }
  // Empty rectangles are all equal.
  constexpr bool operator==(const Rect& o) const {
    return (isEmpty() && o.isEmpty()) || (x == o.x && y == o.y && width == o.width && height == o.height);
  }
};

// An area as a list of rectangles; they may overlap.
using Region = std::vector<Rect>;

}  // namespace canvas
