// The modules started afresh, drawing on a plain canvas instead of a window.
#pragma once

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"
#include "canvas/Canvas.h"
#include "simulation/Simulation.h"
#include "window/FensterGraf.h"

// Starts the kernel, window and simulation modules up again and lets the
// kernel draw on `canvas`, whose size stands for the screen's.
inline void StartKernelOn(canvas::Canvas& canvas) {
  KernGraf::StartUp();
  FensterGraf::StartUp();
  Kern2Graf::StartUp();
  Simulation::StartUp();
  KernGraf::DrawCanvas = &canvas;
  KernGraf::ScreenWidth = canvas.width();
  KernGraf::ScreenHeight = canvas.height();
}
