// A run in a class: the hooks the program sets for the projector and for a
// student's device, and a device's own run: the synodic view with the large
// Earth and the shadow, at the class's sizes, its mark at its place, held in
// single steps at the class clock's 0; "t" times a contact.
#include "Simulation.h"
#include "SkyDevice.h"

#include "kernel/KernGraf.h"

#include <cmath>
#include <cstdlib>

namespace Simulation {

ClassHooks Class;

bool ClassRuns() { return Class.showResults != nullptr; }

bool ClassServes() { return Class.showJoin != nullptr; }

bool ObservesForAClass() { return Class.observing; }

bool ObservesTheSkyForAClass() { return Class.observing && Class.sky; }

void SetUpClassView() {
  if (!Class.observing) return;
  if (Class.sky) {
    // The real transit: the Sun's disc at the device's place.
    State.EdgeOn = false;
    State.DiscView = true;
    State.TimeDirection = 1;
    return;
  }
  // A class observes the lesson's model, whatever a date asked for.
  State.Model = nullptr;
  State.EdgeOn = State.DiscView = false;
  State.Synodic = true;
  State.LargeEarth = true;
  State.ShadowOn = true;
  State.TimeDirection = 1;
}

void SetUpClassRun() {
  if (!Class.observing) return;
  if (Class.sky) {
    ForgetDeviceDisc();
    // Where a reload left the clock and the step, or the start's; its first
    // step lands there.
    State.TimeStep = Class.startStep > 0 ? Class.startStep : RunStartStep();
    State.ModelTime = (Class.startAt != 0 ? Class.startAt : State.RealSkyStart) - State.TimeStep;
    State.MagnifierShown = Class.startMagnified;
    State.SingleStep = true;
    Class.started = true;
    return;
  }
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
  if (Class.observing && !Class.sky) DrawScene(State.ModelTime);
}

namespace {

// What a teacher's key did, over the picture or the page below its lines.
void SayOnProjector(const std::string& text) {
  KernGraf::ShowNotice(text, KernGraf::CharWidth, KernGraf::MaxY() + 1 - 3 * KernGraf::CharHeight);
}

}  // namespace

void ToggleClassLock() {
  if (Class.toggleLock != nullptr) SayOnProjector(Class.toggleLock());
}

void ReleaseModelTimes() {
  if (Class.release != nullptr) SayOnProjector(Class.release());
}

void FreshClassCode() {
  if (Class.freshCode != nullptr) SayOnProjector(Class.freshCode());
}

void LetOneStudentIn() {
  if (Class.letOneIn != nullptr) SayOnProjector(Class.letOneIn());
}

int ShownDecimals() {
  if (!Class.observing || Class.sky) return 1;
  // The decimals in which the step's multiples are written out: 0.1 d one,
  // 0.05 d two, 0.025 d three; four at most.
  int decimals = 1;
  while (decimals < kMostShownDecimals) {
    const double scaled = State.TimeStep * std::pow(10.0, decimals);
    if (std::abs(scaled - std::round(scaled)) < 1e-6) break;
    ++decimals;
  }
  return decimals;
}

std::string ShownTimeDigits() { return KernGraf::FormatReal(State.ElapsedTime, 4 + ShownDecimals() / 10.0); }

void ReportContact() {
  if (Class.sky) {
    ReportSkyContact(DiscPlaceContacts());
    return;
  }
  if (!Class.observing || Class.report == nullptr) return;
  // The time on the screen, as the student read it: the very digits the
  // time line shows.
  const double now = std::strtod(ShownTimeDigits().c_str(), nullptr);
  Class.report(std::abs(now - Class.moments[0]) <= std::abs(now - Class.moments[1]), now);
}

}  // namespace Simulation
