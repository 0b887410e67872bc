// The disc on a class's device observing a real transit (SkyDevice.cpp).
#pragma once

#include <array>
#include <optional>

namespace Simulation {

// Venus's centre from the Sun's on an observer's sky, in the Sun's radii:
// east and north of date.
struct Spot {
  double east = 0, north = 0;
};

// What the disc shows at a moment: Venus's centre and radius (Sun radii)
// and the black drop's neck (half its width; 0: none).
struct DiscScene {
  Spot planet;
  double planetRadius = 0;
  double neckWidth = 0;
};
// The scene for Venus there, the gap between its disc and the rim inside
// the Sun (Sun radii; negative where it stands over the rim) and how fast
// the gap changes, Sun radii a second: the neck is drawn for the class's
// drop seconds (DropSeconds()) about II and III.
DiscScene SceneOf(const Spot& planet, double planetRadius, double gap, double gapPerSecond);

// What a point of the sky shows, east and north in Sun radii: on the Sun
// or not, and its colour there (the limb darkened, Venus and the drop
// black).
struct DiscShade {
  bool onSun = false;
  int colour = 0;
};
DiscShade ShadeAt(const DiscScene& scene, double east, double north);

// The sky in a rectangle of the screen, `width` by `height` pixels at
// (left, top), as the scene shows it: the Sun darkened towards its rim,
// Venus and the drop black, beyond the rim the page's white.  `corner` is
// the top left corner's place in Sun radii (east, north), `scale` Sun radii
// a pixel; east to the left.
void DrawShadedRect(const DiscScene& scene, const Spot& corner, double scale, int left, int top, int width, int height);
// The Sun's disc darkened towards its rim.
void DrawDarkenedSun(int cx, int cy, int radius);
// The rim magnified about `centre` (Sun radii), a square of `side` pixels
// at (left, top), kMagnifiedVenusRadii of Venus's radii either side of it.
constexpr double kMagnifiedVenusRadii = 3;
void DrawRimMagnifier(const DiscScene& scene, const Spot& centre, int left, int top, int side);

// The contact the magnifier shows: the first whose moment (TT) is not long
// past; -1 after the last.
int NextContact(const std::array<std::optional<double>, 4>& contactsTt, double tt);
// A class's device's next picture of the disc, drawing only what moved
// (Venus, the magnifier) over the last: false, drawing nothing, where the
// whole picture must be drawn (its texts or its layout changed).
bool StepDeviceDisc(double t);
// The screen cleared: the next picture is drawn whole.
void ForgetDeviceDisc();
// The contacts of the disc's (first) place, TT: what the device times.
std::array<std::optional<double>, 4> DiscPlaceContacts();
// "t": the contact nearest the time on the screen (to the second), sent.
void ReportSkyContact(const std::array<std::optional<double>, 4>& contactsTt);

}  // namespace Simulation
