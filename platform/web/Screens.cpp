// The one screen a page has: the browser's window, as the window module
// lists and chooses screens.
#include "Page.h"
#include "window/FensterGraf.h"
#include "window/ScreenChoice.h"

#include <emscripten/html5.h>

#include <cmath>

namespace FensterGraf {

namespace {

std::vector<ScreenInfo> Screens() {
  double width = 0, height = 0;
  emscripten_get_element_css_size(KORBALIND_CANVAS, &width, &height);
  const double ratio = emscripten_get_device_pixel_ratio();
  return {{"browser", 0, 0, static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio)), true}};
}

}  // namespace

std::vector<std::string> ScreenList() { return DescribeScreens(Screens()); }

bool ChooseScreen(const std::string& which, std::string& error) { return FindScreen(Screens(), which, error) >= 0; }

}  // namespace FensterGraf
