// WorldMap - the Earth on the projector of a class on a real transit: the
// coastlines (GSHHG's crude shores), the class's places, the point where
// the Sun stands overhead and the line between day and night.
#pragma once

#include "sky/Places.h"

#include <string>
#include <vector>

namespace classroom {

// One place on the map: its dot's colour and the label beside it.
struct MapPlace {
  Sky::Place place;
  int colour = 0;
  std::string label;
};

// The map in the box, longitude −180° to 180° across and latitude 90° to
// −90° down (as many pixels a degree each way), the night's side shaded,
// the day's edge drawn where the Sun is at the horizon, the subsolar point
// a sun's disc.
void DrawWorldMap(int left, int top, int width, int height, const std::vector<MapPlace>& places,
                  const Sky::Place& subsolar);

// The coastlines' text as the repository keeps it (data/coastlines).
const char* CoastlineText();

}  // namespace classroom
