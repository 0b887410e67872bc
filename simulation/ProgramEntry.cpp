// The program entry: wires the kernel and the simulation together and runs
// the window's event loop until the program ends.
#include "Simulation.h"

#include "geometry/Kern2Graf.h"
#include "geometry/Mathe.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "platform/Process.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"

namespace {

// Module start-up, lowest first, and shut-down in reverse order.
void StartUpModules() {
  Mathe::StartUp();
  Eingabe::StartUp();
  KernGraf::StartUp();
  FensterGraf::StartUp();
  Kern2Graf::StartUp();
  ModulGraf::StartUp();
  Simulation::StartUp();
}

void ShutDownModules() {
  Simulation::ShutDown();
  ModulGraf::ShutDown();
  Kern2Graf::ShutDown();
  FensterGraf::ShutDown();
  KernGraf::ShutDown();
  Eingabe::ShutDown();
  Mathe::ShutDown();
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  if (!FensterGraf::OpenApplication(argc, argv)) return 1;
  StartUpModules();

  Simulation::State.SetupDone = false;
  FensterGraf::CreateMainWindow();  // hidden until the event loop shows it
  Eingabe::CreateDialog();          // never shown by this program
  KernGraf::InitGraphics(false, false, "Courier", 10, 0);
  KernGraf::StartHook = Simulation::StartSimulation;
  KernGraf::StepHook = Simulation::StepSimulation;
  const int status = FensterGraf::RunEventLoop();

  ShutDownModules();
  FensterGraf::CloseApplication();
  return status;
}
