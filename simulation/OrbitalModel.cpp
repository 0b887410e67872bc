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

void InitModel() {
  using namespace Kern2Graf;
  KernGraf::SetFont("Courier", 12, 0);
  State.SingleStep = false;
  const int maxX = KernGraf::MaxX(), maxY = KernGraf::MaxY();
  SetViewport(0, maxX, 0, maxY);
  // Equal scales of MaxY / 2.2 pixels per unit, the origin in the middle.
  SetWorld(-WorldHalfHeight / maxY * maxX, WorldHalfHeight / maxY * maxX, -WorldHalfHeight, WorldHalfHeight);
  State.SunX = WorldToScreenX(0);
  State.SunY = WorldToScreenY(0);
  State.SunRadius = 20;
  State.EarthRadius = State.LargeEarth ? LargeEarthRadius : SmallEarthRadius;
  State.VenusRadius = 5;
  State.EarthRadiusWorld = ScreenToWorldX(State.EarthRadius) - ScreenToWorldX(0);
  State.TimeStep = StartStep;
  State.ModelTime = StartTime;
  State.ElapsedTime = 0;
  State.TimeLineLength = 0;  // the screen has just been cleared
  State.ShadowDrawn = State.ShadowOn;
  // The positions of the "previous picture" that the first DrawScene erases.
  EvaluateModel(State.ModelTime, false);
  ResetContacts();
}

}  // namespace Simulation
