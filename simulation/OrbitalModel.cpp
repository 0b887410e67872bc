// The orbital model: the Sun at the origin, the Earth and Venus on circular
// orbits in the world's x-y plane, an observer mark turning on the Earth's
// drawn rim; and the set-up of mapping, sizes and clock for each start.
#include "Simulation.h"

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"

namespace Simulation {

void EvaluateModel(double t, bool applySynodic) {
  State.EarthPolar = {EarthOrbitRadius, EarthRate * t, 0};
  State.VenusPolar = {VenusOrbitRadius, VenusRate * t + VenusPhase, 0};
  State.ObserverPolar = {State.EarthRadiusWorld, ObserverRate * t + ObserverPhase, 0};
  if (applySynodic) {
    // Turn the picture with the Earth: subtract its azimuth, then zero it.
    State.VenusPolar.Azimuth -= State.EarthPolar.Azimuth;
    State.ObserverPolar.Azimuth -= State.EarthPolar.Azimuth;
    State.EarthPolar.Azimuth = 0;
  }
  Mathe::PolarToVector(State.EarthPolar, State.EarthPos);
  Mathe::PolarToVector(State.VenusPolar, State.VenusPos);
  Mathe::PolarToVector(State.ObserverPolar, State.ObserverPos);  // offset from the Earth's centre
  Mathe::AddVectors(State.EarthPos, State.ObserverPos, State.ObserverPos);
}

void FitToScreen() {
  using namespace Kern2Graf;
  const int maxX = KernGraf::MaxX(), maxY = KernGraf::MaxY();
  SetViewport(0, maxX, 0, maxY);
  // Equal scales, the origin in the middle, the Earth's orbit with a margin
  // across the narrower direction: MaxY / 2.2 pixels per unit on a landscape
  // screen, MaxX / 2.2 on one taller than wide.
  if (maxX >= maxY) {
    SetWorld(-WorldHalfHeight / maxY * maxX, WorldHalfHeight / maxY * maxX, -WorldHalfHeight, WorldHalfHeight);
  } else {
    SetWorld(-WorldHalfHeight, WorldHalfHeight, -WorldHalfHeight / maxX * maxY, WorldHalfHeight / maxX * maxY);
  }
  State.SunX = WorldToScreenX(0);
  State.SunY = WorldToScreenY(0);
  State.EarthRadiusWorld = ScreenToWorldX(State.EarthRadius) - ScreenToWorldX(0);
  State.FittedMaxX = maxX;
  State.FittedMaxY = maxY;
}

void InitModel() {
  KernGraf::SetFont("Courier", 12, 0);
  State.SingleStep = false;
  State.SunRadius = 20;
  State.EarthRadius = State.LargeEarth ? LargeEarthRadius : SmallEarthRadius;
  State.VenusRadius = 5;
  FitToScreen();
  State.TimeStep = StartStep;
  State.ModelTime = StartTime;
  State.ElapsedTime = 0;
  State.JumpPicturesLeft = 0;
  ForgetTextsOnScreen();  // the screen has just been cleared
  State.ShadowDrawn = State.ShadowOn;
  // The positions of the "previous picture" that the first DrawScene erases.
  EvaluateModel(State.ModelTime, false);
  ResetContacts();
}

}  // namespace Simulation
