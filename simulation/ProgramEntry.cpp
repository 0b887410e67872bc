// The program entry: wires the kernel and the simulation together and runs
// the window's event loop until the program ends.
#include "geometry/Kern2Graf.h"
#include "geometry/Mathe.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "platform/Process.h"
#include "window/FensterGraf.h"

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  if (!FensterGraf::OpenApplication(argc, argv)) return 1;

  // Module start-up, lowest first.
  Mathe::StartUp();
  KernGraf::StartUp();
  FensterGraf::StartUp();
  Kern2Graf::StartUp();
  ModulGraf::StartUp();

  FensterGraf::CreateMainWindow();
  KernGraf::InitGraphics(false, false, "Courier", 10, 0);
  const int status = FensterGraf::RunEventLoop();

  // Module shut-down, in reverse order.
  ModulGraf::ShutDown();
  Kern2Graf::ShutDown();
  FensterGraf::ShutDown();
  KernGraf::ShutDown();
  Mathe::ShutDown();
  FensterGraf::CloseApplication();
  return status;
}
