// The projector's map of the Earth.
#include "WorldMap.h"

#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <locale>

namespace classroom {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

// The coastlines as segments of points (longitude, latitude), read once.
using Segment = std::vector<std::pair<float, float>>;
const std::vector<Segment>& Coastlines() {
  static const std::vector<Segment> segments = [] {
    std::vector<Segment> read;
    std::istringstream lines(CoastlineText());
    lines.imbue(std::locale::classic());
    std::string line;
    while (std::getline(lines, line)) {
      if (line.empty() || line[0] == '#') continue;
      if (line[0] == '>') {
        read.emplace_back();
        continue;
      }
      std::istringstream numbers(line);
      numbers.imbue(std::locale::classic());
      float longitude = 0, latitude = 0;
      if (!read.empty() && numbers >> longitude >> latitude) read.back().emplace_back(longitude, latitude);
    }
    return read;
  }();
  return segments;
}

// The latitude (degrees) of the line between day and night at a longitude,
// and whether the night lies south of it.
double TerminatorLatitude(const Sky::Place& sun, double longitude, bool& nightSouth) {
  const double fs = sun.latitude * kDegree;
  const double dl = (longitude - sun.longitude) * kDegree;
  nightSouth = fs > 0;
  // sin f sin fs + cos f cos fs cos dl = 0
  return std::atan2(-std::cos(fs) * std::cos(dl), std::sin(fs)) / kDegree;
}

}  // namespace

void DrawWorldMap(int left, int top, int width, int height, const std::vector<MapPlace>& places,
                  const Sky::Place& subsolar) {
  using namespace KernGraf;
  const auto x = [&](double longitude) { return left + static_cast<int>(std::lround((longitude + 180) / 360 * width)); };
  const auto y = [&](double latitude) { return top + static_cast<int>(std::lround((90 - latitude) / 180 * height)); };
  SetFill(255, ColorWhite, ColorBlack);
  FillBar(left, top, width, height);
  // The night's side, a column at a time.
  constexpr int kColumn = 2;
  SetFill(255, ColorLightGray, ColorLightGray);
  for (int column = 0; column < width; column += kColumn) {
    const double longitude = -180 + (column + 0.5 * kColumn) * 360.0 / width;
    bool nightSouth = false;
    const int edge = y(TerminatorLatitude(subsolar, longitude, nightSouth));
    if (nightSouth) FillBar(left + column, edge, kColumn, top + height - edge);
    else FillBar(left + column, top, kColumn, edge - top);
  }
  for (const Segment& segment : Coastlines()) {
    for (std::size_t i = 1; i < segment.size(); ++i) {
      // A shore that runs over the date line is drawn on both sides apart.
      if (std::abs(segment[i].first - segment[i - 1].first) > 180) continue;
      DrawLine(x(segment[i - 1].first), y(segment[i - 1].second), x(segment[i].first), y(segment[i].second), ColorBlue);
    }
  }
  // The day's edge, and the frame over the shading.
  for (int column = kColumn; column < width; column += kColumn) {
    bool south = false;
    const double a = -180 + (column - kColumn) * 360.0 / width, b = -180 + column * 360.0 / width;
    DrawLine(left + column - kColumn, y(TerminatorLatitude(subsolar, a, south)), left + column,
             y(TerminatorLatitude(subsolar, b, south)), ColorDarkGray);
  }
  SetFill(0, ColorWhite, ColorBlack);
  DrawLine(left, top, left + width, top, ColorBlack);
  DrawLine(left + width, top, left + width, top + height, ColorBlack);
  DrawLine(left + width, top + height, left, top + height, ColorBlack);
  DrawLine(left, top + height, left, top, ColorBlack);
  // The Sun overhead, and the places with their numbers.
  const int sun = std::max(width / 90, 4);
  SetFill(255, ColorYellow, ColorBrown);
  ModulGraf::DrawEllipse(x(subsolar.longitude), y(subsolar.latitude), sun, sun);
  const int dot = std::max(width / 150, 3);
  SetTextAlign(0, 1);
  for (const MapPlace& place : places) {
    const int px = x(place.place.longitude), py = y(place.place.latitude);
    SetFill(255, place.colour, ColorBlack);
    ModulGraf::DrawEllipse(px, py, dot, dot);
    DrawText(px + dot + 2, py, place.label, ColorBlack);
  }
  SetTextAlign(0, 0);
}

}  // namespace classroom
