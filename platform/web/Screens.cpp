// The one screen a page has: the browser's window, as the window module
// lists and chooses screens.
#include "Grundfenster.h"
#include "window/FensterGraf.h"
#include "window/ScreenChoice.h"

namespace FensterGraf {

namespace {

std::vector<ScreenInfo> Screens() {
  const Size page = PageSize();
  return {{"browser", 0, 0, page.width, page.height, true}};
}

}  // namespace

std::vector<std::string> ScreenList() { return DescribeScreens(Screens()); }

bool ChooseScreen(const std::string& which, std::string& error) { return FindScreen(Screens(), which, error) >= 0; }

}  // namespace FensterGraf
