// The lesson's model: the Sun at the origin, the Earth and Venus on
// circular orbits in the world's x-y plane at the rates of Simulation.h,
// the observer mark turning on the Earth's rim.
#include "SolarSystem.h"

#include "Simulation.h"

namespace Simulation {

namespace {

class CircularOrbits final : public SolarSystemModel {
 public:
  BodyPlaces PlacesAt(double t, double observerPhase) const override {
    return {{EarthOrbitRadius, EarthRate * t, 0},
            {VenusOrbitRadius, VenusRate * t + VenusPhase, 0},
            ObserverRate * t + observerPhase};
  }
};

}  // namespace

const SolarSystemModel& LessonModel() {
  static const CircularOrbits model;
  return model;
}

}  // namespace Simulation
