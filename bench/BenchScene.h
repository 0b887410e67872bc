// A running lesson on an offscreen canvas for the benchmarks: the large
// Earth, the shadow, the clock running, and no 10 ms wait.
#pragma once

#include "support/KernelOnCanvas.h"
#include "kernel/KernGraf.h"
#include "canvas/Canvas.h"
#include "platform/Clock.h"
#include "simulation/Simulation.h"
#include "window/FensterGraf.h"

namespace bench {

// A started simulation on a canvas of the given size; the wait does nothing.
class Scene {
 public:
  // realSky: the real sky from 2012 June 5, at Vardø, instead of the lesson.
  Scene(int width, int height, bool synodic, bool realSky = false) : canvas_(width, height) {
    StartKernelOn(canvas_);
    platform::ReplaceWaitForTests([](int) {});
    KernGraf::LoadStandardPalette();
    auto& s = Simulation::State;
    s.SetupDone = true;
    s.TimeDirection = 1;
    s.ShadowOn = true;
    s.LargeEarth = true;
    s.Synodic = synodic;
    if (realSky) {
      Simulation::RealSkyAsked.places = {*Sky::PlaceFromText("Vardø")};
      Simulation::EnterRealSky(2'456'083.5);  // 2012 June 5, 0h UT
    }
    KernGraf::ClearScreen();
    Simulation::InitModel();
    FensterGraf::Started = true;
    for (int i = 0; i < 10; ++i) Simulation::ClockStep();  // a running animation
    canvas_.takeDirty();
  }
  ~Scene() {
    Simulation::State.Model = nullptr;
    Simulation::RealSkyAsked = {};
    KernGraf::DrawCanvas = nullptr;
    platform::ReplaceWaitForTests(nullptr);
  }
  canvas::Canvas& canvas() { return canvas_; }

 private:
  canvas::Canvas canvas_;
};

}  // namespace bench
