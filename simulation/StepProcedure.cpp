// The start and step procedures that the window's tick drives: when the run
// starts, what holds the clock (a pause, single steps, a page), and one key
// and one clock step a tick.
#include "Simulation.h"

#include "kernel/KernGraf.h"

namespace Simulation {

void BeginPause() { State.Paused = true; }

void EndPause() { State.Paused = false; }

void StartSimulation() {
  if (!KernGraf::WindowActive()) return;
  if (!State.SetupDone) SetupRun();
  KernGraf::ClearScreen();
  InitModel();
  ForgetAnnouncements();
  ShowClassStart();
  ShowRealSkyStart();
  KernGraf::MarkStarted();
  State.Aborted = false;
  State.Paused = false;
}

void StepSimulation() {
  using KernGraf::KeyAvailable;
  using KernGraf::ReadKeyCode;
  if (!KernGraf::Started()) KernGraf::StartHook();
  // An Esc that came while the window was not active restarts the run as
  // soon as it is active again.
  if (State.Aborted) KernGraf::StartHook();
  if (State.Aborted) return;
  if (!KernGraf::Started()) return;  // the window was not active
  if (AnyPageShown() && PageStays()) return;
  // A class starts with the page that tells the students how to join;
  // collected results with their page.
  if (Class.showResults != nullptr && !State.ClassWelcomed) {
    State.ClassWelcomed = true;
    if (Class.showJoin != nullptr) ShowJoinPage();
    else ShowResultsPage();
    return;
  }
  // A window that changed size (a new resolution, a projector, a turned
  // tablet) shows the same moment fitted to its new size.
  if (KernGraf::MaxX() != State.FittedMaxX || KernGraf::MaxY() != State.FittedMaxY) RedrawCurrentPicture();
  if (State.JumpPicturesLeft > 0) {
    JumpStep();
    return;
  }
  if (KeyAvailable() && State.Paused) {
    EndPause();
    State.LastKey = ReadKeyCode();  // this key only ends the pause
    // Held in single steps, the same moment again, its status line no
    // longer saying "paused".
    if (State.SingleStep) DrawScene(State.ModelTime);
  }
  if (State.Paused) return;
  if (State.SingleStep && !KeyAvailable()) return;
  State.LastKey = ReadKeyCode();
  // A device that observes for a class: each key its own thing, and only
  // a step key steps.
  if (ObservesForAClass() && State.SingleStep) {
    ApplyClassDeviceKey(State.LastKey);
    return;
  }
  // A device that drills: its keys, and the drill's real time.
  if (ObservesForAClass() && DrillRuns()) {
    if (State.LastKey != 0) ApplyClassDeviceKey(State.LastKey);
    if (DrillRuns()) StepClockBy(DrillClockStep());
    return;
  }
  // The real sky held at its moment: only a step key steps.
  const bool held = RealSkyHeld();
  if (held && IsStepKey(State.LastKey)) {
    StepByKey(State.LastKey);
    return;
  }
  ApplyCommand(State.LastKey);
  if (AnyPageShown()) return;  // the page stands until a key or a click
  if (KeyOnlySays(State.LastKey)) return;  // the clock read out stands where it was read
  if (State.JumpPicturesLeft > 0) {
    JumpStep();
    return;
  }
  // Held still ("e" runs it, "w" leaves for the lesson): the same moment
  // again, with what the key changed; else the clock's step.
  if (held && RealSkyHeld()) DrawScene(State.ModelTime);
  else if (DrillRuns()) StepClockBy(DrillClockStep());  // the drill's real time
  else ClockStep();
}

}  // namespace Simulation
