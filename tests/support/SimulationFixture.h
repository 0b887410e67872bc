// The simulation on a plain canvas (1024 x 768 unless chosen), with the
// picture wait replaced so that many steps run quickly (the calls are
// counted).
#pragma once

#include "platform/Clock.h"
#include "simulation/Simulation.h"
#include "support/KernelFixture.h"

#include <vector>

inline std::vector<int> g_waits;

inline void RecordWait(int milliseconds) { g_waits.push_back(milliseconds); }

template <int Width, int Height>
class SimulationTestOn : public CanvasTest<Width, Height> {
 protected:
  void SetUp() override {
    CanvasTest<Width, Height>::SetUp();
    KernGraf::LoadStandardPalette();
    g_waits.clear();
    platform::ReplaceWaitForTests(RecordWait);
    // The run setup's defaults.
    auto& s = Simulation::State;
    s.SetupDone = true;
    s.TimeDirection = 1;
    s.ShadowOn = true;
  }

  void TearDown() override {
    platform::ReplaceWaitForTests(nullptr);
    CanvasTest<Width, Height>::TearDown();
  }

  // A fresh start, as the start procedure makes it.
  void Start() {
    KernGraf::ClearScreen();
    Simulation::InitModel();
  }

  canvas::DeviceColor Color(int logical) const { return KernGraf::ColorTable[logical]; }
};

using SimulationTest = SimulationTestOn<1024, 768>;

// Screen point of a world position under the current mapping.
inline KernGraf::Point ScreenOf(const Mathe::Vector3& v) {
  return {Kern2Graf::WorldToScreenX(v.X), Kern2Graf::WorldToScreenY(v.Y)};
}
