// The simulation's state record and the module's start-up and shut-down.
#include "Simulation.h"

namespace Simulation {

SimulationState State;

void StartUp() { State = SimulationState{}; }

void ShutDown() {
  State.PictureBaseName.clear();
  State.PictureBaseName.shrink_to_fit();
}

}  // namespace Simulation
