/*
 * Turns the list of screens into text, a typed choice into an index, and the remembered choice
 * into the screen to use now. FindScreen builds its error from the lines of DescribeScreens.
 * FollowScreen keeps no state, so the caller holds the chosen name between calls.
 */
#include "ScreenChoice.h"

#include "languages/Translation.h"

#include <cstdlib>

namespace FensterGraf {

std::vector<std::string> DescribeScreens(const std::vector<ScreenInfo>& screens) {
  std::vector<std::string> lines;
  int number = 0;
  for (const ScreenInfo& s : screens) {
    std::string line = std::to_string(++number) + " " + s.name + " " + std::to_string(s.width) + "x" +
                       std::to_string(s.height) + "+" + std::to_string(s.x) + "+" + std::to_string(s.y);
    // TRANSLATORS: of a screen in the list of screens.
    if (s.primary) line += std::string(" ") + languages::Tr("primary");
    lines.push_back(std::move(line));
  }
  return lines;
}

int FindScreen(const std::vector<ScreenInfo>& screens, const std::string& which, std::string& error) {
  const bool isNumber = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
  // Five digits or more count as 0, which matches no screen, so strtol never meets a value too
  // large.
  const long number = isNumber && which.size() <= 4 ? std::strtol(which.c_str(), nullptr, 10) : 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    // Digits alone are never tried as a name: "2" gives index 1, even if some screen is called
    // "2".
    if (isNumber ? number == static_cast<long>(i) + 1 : screens[i].name == which) return static_cast<int>(i);
  }
  std::string list;
  for (const std::string& line : DescribeScreens(screens)) list += (list.empty() ? "" : ", ") + line;
  error = languages::Fill(languages::Tr("no screen '%1$s'; the screens are: %2$s"), {which, list});
  return -1;
}

int FollowScreen(const std::vector<ScreenInfo>& screens, std::string& chosen, bool& forgotten) {
  forgotten = false;
  if (!chosen.empty()) {
    for (std::size_t i = 0; i < screens.size(); ++i) {
      if (screens[i].name == chosen) return static_cast<int>(i);
    }
    chosen.clear();
    forgotten = true;
  }
  for (std::size_t i = 0; i < screens.size(); ++i) {
    if (screens[i].primary) return static_cast<int>(i);
  }
  return screens.empty() ? -1 : 0;
}

}  // namespace FensterGraf
