// The tick while a modal loop runs: it goes on behind a dialog opened
// outside a tick, and runs no step inside the step that opened one.
#include "ModalLoop.h"

#include "kernel/KernGraf.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using win32test::After;
using win32test::ShownDialog;

namespace {

int g_steps = 0;
int g_stepsWhileShown = -1;  // steps counted while the dialog was up

// Shows the dialog for half a second and counts the steps meanwhile.
void ShowDialogForAWhile() {
  After(500ms, [] {
    if (HWND dialog = ShownDialog()) PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  const int before = g_steps;
  std::string text;
  Eingabe::AskString(text);
  g_stepsWhileShown = g_steps - before;
  FensterGraf::Halt();
}

}  // namespace

TEST(ModalTickTest, TheTickGoesOnBehindADialogOpenedOutsideATick) {
  g_steps = 0;
  g_stepsWhileShown = -1;
  KernGraf::StepHook = [] { ++g_steps; };
  After(100ms, ShowDialogForAWhile);  // from the program's own loop, between ticks
  FensterGraf::RunEventLoop();
  FensterGraf::Halted = false;
  KernGraf::StepHook = KernGraf::NoOpHook;
  EXPECT_GE(g_stepsWhileShown, 10) << "half a second at one step every few milliseconds";
}

TEST(ModalTickTest, AStepThatOpensADialogRunsNoStepInsideIt) {
  g_steps = 0;
  g_stepsWhileShown = -1;
  KernGraf::StepHook = [] {
    if (++g_steps == 3) ShowDialogForAWhile();
  };
  FensterGraf::RunEventLoop();
  FensterGraf::Halted = false;
  KernGraf::StepHook = KernGraf::NoOpHook;
  EXPECT_EQ(g_stepsWhileShown, 0);
}
