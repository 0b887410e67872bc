// The program entry: wires the kernel and the simulation together and runs
// the window's event loop until the program ends.
#include "Simulation.h"

#include "geometry/Kern2Graf.h"
#include "geometry/Mathe.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "platform/CommandLine.h"
#include "platform/Process.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"

#include <cstdio>

#ifndef KORBALIND_VERSION
#define KORBALIND_VERSION "unknown"
#endif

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

// The name the program was started by, for its messages.
std::string ProgramName(int argc, char** argv) {
  return argc > 0 && argv[0] != nullptr ? platform::BaseNameWithoutExtension(argv[0]) : "korbalind";
}

}  // namespace

int main(int argc, char** argv) {
  platform::UseParentConsole();
  // Options first: help, the version and a mistake need no display.
  const platform::CommandLine line = platform::ParseCommandLine(argc, argv);
  switch (line.action) {
    case platform::CommandLine::Action::Help:
      std::fputs(Simulation::UsageText(ProgramName(argc, argv), KORBALIND_VERSION).c_str(), stdout);
      return 0;
    case platform::CommandLine::Action::Version:
      std::printf("korbalind %s\n", KORBALIND_VERSION);
      return 0;
    case platform::CommandLine::Action::Error:
      std::fprintf(stderr, "%s\n", line.error.c_str());
      return 2;
    case platform::CommandLine::Action::ListScreens:
      if (!FensterGraf::OpenApplication(argc, argv)) return 1;
      for (const std::string& screen : FensterGraf::ScreenList()) std::printf("%s\n", screen.c_str());
      FensterGraf::CloseApplication();
      return 0;
    case platform::CommandLine::Action::Run:
      break;
  }
  platform::SetProgramArguments(line.arguments);
  if (!FensterGraf::OpenApplication(argc, argv)) return 1;
  std::string noScreen;
  if (!line.screen.empty() && !FensterGraf::ChooseScreen(line.screen, noScreen)) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(argc, argv).c_str(), noScreen.c_str());
    FensterGraf::CloseApplication();
    return 2;
  }
  StartUpModules();
  FensterGraf::PixelScale = line.pixelScale;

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
