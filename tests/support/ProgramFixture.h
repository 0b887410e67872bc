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
#include <QRect>

#include <gtest/gtest.h>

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

// The picture on the canvas equals the last step drawn on a cleared screen:
// nothing else is left on it.
inline ::testing::AssertionResult ShowsTheLastStepAlone(canvas::Canvas& canvas) {
  const canvas::Image shown = canvas.image().copy();
  const double t = Simulation::State.ModelTime;
  Simulation::EvaluateModel(t - Simulation::State.TimeDirection * Simulation::State.TimeStep, Simulation::State.Synodic);  // what the step erased
  KernGraf::ClearScreen();
  Simulation::DrawScene(t);
  QRect differs;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (canvas.image().pixel(x, y) != shown.pixel(x, y)) differs |= QRect(x, y, 1, 1);
  if (differs.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the picture differs from a fresh one within " << differs.x() << ","
                                       << differs.y() << " " << differs.width() << "x" << differs.height();
}

