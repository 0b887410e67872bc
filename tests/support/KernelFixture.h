// A fresh kernel drawing on a plain canvas of a known size, no window needed.
#pragma once

#include "support/KernelOnCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace canvas {

// How a failed comparison shows a rectangle.
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "Rect(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
}  // namespace canvas

template <int Width, int Height>
class CanvasTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = Width;
  static constexpr int kHeight = Height;

  void SetUp() override {
    canvas_ = std::make_unique<canvas::Canvas>(kWidth, kHeight);
    StartKernelOn(*canvas_);
  }

  void TearDown() override { KernGraf::DrawCanvas = nullptr; }

  canvas::Canvas& canvas() { return *canvas_; }
  canvas::DeviceColor At(int x, int y) const { return canvas_->pixel(x, y); }

  // Loads the standard palette, as the program's run setup does.
  void LoadPalette() { KernGraf::LoadStandardPalette(); }

 private:
  std::unique_ptr<canvas::Canvas> canvas_;
};

using KernelTest = CanvasTest<320, 240>;

// Bounding box of the pixels that differ from `background`; empty when none.
inline canvas::Rect ChangedArea(const canvas::Canvas& canvas, canvas::DeviceColor background) {
  int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.pixel(x, y) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? canvas::Rect{} : canvas::Rect::FromCorners(left, top, right, bottom);
}

// Number of pixels of exactly `color`.
inline int CountColor(const canvas::Canvas& canvas, canvas::DeviceColor color) {
  int n = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) n += canvas.pixel(x, y) == color;
  }
  return n;
}
