// Drives the simulation without a window: a start procedure that needs no
// active window, and a reproducible stream of command keys.
#pragma once

#include "kernel/KernGraf.h"
#include "simulation/Simulation.h"
#include "window/FensterGraf.h"

#include <random>
#include <string>

// The start procedure as the program's, less the check for the active window.
inline void StartWithoutWindow() {
  if (!Simulation::State.SetupDone) Simulation::SetupRun();
  KernGraf::ClearScreen();
  Simulation::InitModel();
  FensterGraf::Started = true;
  Simulation::State.Aborted = false;
  Simulation::State.Paused = false;
}

// Command keys at random, a few in every hundred ticks; Esc only when asked.
class KeyStream {
 public:
  KeyStream(unsigned seed, bool withEsc) : random_(seed), withEsc_(withEsc) {}
  // The key for the next tick, or 0 for none.
  int next() {
    static const std::string kCommands = std::string("\x0d\x0e-0egprsz") + "xE";
    if (std::uniform_int_distribution<int>(0, 99)(random_) >= 4) return 0;
    if (withEsc_ && std::uniform_int_distribution<int>(0, 19)(random_) == 0) return 27;
    return static_cast<unsigned char>(kCommands[std::uniform_int_distribution<std::size_t>(0, kCommands.size() - 1)(random_)]);
  }

 private:
  std::mt19937 random_;
  bool withEsc_;
};
