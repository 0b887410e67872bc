// The whole program on Qt's offscreen platform: every module started, the
// main window shown and active, the simulation in the hooks, the picture
// wait replaced.  Ticks are run by hand.
#pragma once

#include "platform/Clock.h"
#include "simulation/Simulation.h"
#include "support/KernelFixture.h"
#include "support/WindowFixture.h"
#include "window/Eingabe.h"

#include <QApplication>
#include <QElapsedTimer>

class ProgramTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window().Timer.stop();  // ticks by hand
    Simulation::StartUp();
    platform::ReplaceWaitForTests([](int) {});
    KernGraf::InitGraphics(false, false, "Courier", 10, 0);
    KernGraf::StartHook = Simulation::StartSimulation;
    KernGraf::StepHook = Simulation::StepSimulation;
    platform::SetCommandLine(1, argv_);
  }

  void TearDown() override {
    platform::ReplaceWaitForTests(nullptr);
    WindowTest::TearDown();
  }

  // Shows the window and waits until it is the active window.
  bool Activate() {
    window().show();
    window().activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!FensterGraf::MainWindowActive() && waited.elapsed() < 5000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return FensterGraf::MainWindowActive();
  }

  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) window().OnTimer();
  }
  void Queue(const std::string& codes) { FensterGraf::KeyBuffer += codes; }

  Simulation::SimulationState& S() { return Simulation::State; }

 private:
  char program_[8] = "prog";
  char* argv_[2] = {program_, nullptr};
};
