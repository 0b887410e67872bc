// ClassModel - the model every device of a class shares, so that a time
// reported from any screen means the same moment: the sizes of a run with
// the large Earth on a screen 1080 pixels high, each place's mark, and the
// class's clock, whose 0 stands a few days before the class's transit.
#pragma once

#include "ClassRecord.h"
#include "simulation/Simulation.h"

namespace classroom {

// The observer's azimuth at time 0 of a place of the class whose clock's 0
// is `epoch`, in radians: places spread evenly round the Earth however many
// have joined (1 where a lone run's mark starts, 2 opposite it, 3 and 4
// between them, and so on); by today's rule passing over those whose mark
// crosses a line less than half as fast as the line sweeps over the
// Earth's centre.
double PlaceAngle(int place, double epoch, PlaceRule rule = kPlaceRule);
// The model of a place's observer.
Simulation::ObserverModel ClassObserver(int place, double epoch, PlaceRule rule = kPlaceRule);
// The class's sizes, with the mark where a lone run's starts: for what
// depends on the Earth's centre alone.
Simulation::ObserverModel ClassSizes();
// The model time of the class clock's 0 for the n-th transit (from 1)
// after the lesson's start: as far before the Earth's centre meets the
// shadow as "n" stops.
double ClassEpoch(int transit);
// The transit (1 to kMaxTransit) whose class epoch `epoch` is; 0 when it is
// none's.
int TransitOfEpoch(double epoch);
// The index of a line (0 or 1, as the model numbers them) in the transit
// that follows `epoch`.
int LineIndex(Line line, double epoch);
// How far an observer stands from the Earth's centre across a line at a
// time of the class clock, in world units (astronomical units), with a
// sign: positive on the side from which the line comes.
double DistanceAcross(const Simulation::ObserverModel& observer, Line line, double epoch, double time);
double DistanceAcross(int place, Line line, double epoch, double time);
// The class clock's time at which an observer's mark crosses a line in the
// class's transit, by the model: what an exact report says; 0 when it
// crosses none.
double CrossingTime(const Simulation::ObserverModel& observer, Line line, double epoch);
double CrossingTime(int place, Line line, double epoch);

// The times of the class clock within which a report for a line may lie:
// while some point of the Earth's rim is on the line in the class's
// transit, and a margin for a slip either side.
struct TimeWindow {
  double first = 0, last = 0;
  bool Holds(double time) const { return time >= first && time <= last; }
};
TimeWindow ReportWindow(Line line, double epoch);

}  // namespace classroom
