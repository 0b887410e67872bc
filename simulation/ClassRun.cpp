// A run in a class: the hooks the program sets for the projector and for a
// student's device, and a device's own run: the synodic view with the large
// Earth and the shadow, at the class's sizes, its mark at its place, held in
// single steps at the class clock's 0; "t" times a contact.
#include "Simulation.h"

#include <cmath>

namespace Simulation {

ClassHooks Class;

bool ClassRuns() { return Class.showResults != nullptr; }

bool ObservesForAClass() { return Class.observing; }

void SetUpClassView() {
  if (!Class.observing) return;
  State.Synodic = true;
  State.LargeEarth = true;
  State.ShadowOn = true;
  State.TimeDirection = 1;
}

void SetUpClassRun() {
  if (!Class.observing) return;
  // Every device of the class the same model, whatever its screen.
  State.SunRadiusWorld = Class.observer.sunRadius;
  State.EarthRadiusWorld = Class.observer.earthRadius;
  State.ObserverStart = Class.observer.phase;
  State.ModelTime = Class.epoch + Class.startAt;
  State.ElapsedTime = Class.startAt;
  if (Class.startStep >= MinTimeStep && Class.startStep <= MaxTimeStep) State.TimeStep = Class.startStep;
  State.MagnifierShown = Class.startMagnified;
  State.SingleStep = true;
  Class.started = true;
}

void ShowClassStart() {
  if (Class.observing) DrawScene(State.ModelTime);
}

void ReportContact() {
  if (!Class.observing || Class.report == nullptr) return;
  const double now = State.ModelTime - Class.epoch;
  Class.report(std::abs(now - Class.moments[0]) <= std::abs(now - Class.moments[1]), now);
}

}  // namespace Simulation
