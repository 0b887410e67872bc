// The monitors Windows has, as the window module lists and chooses them.
#include "Screens.h"

#include "window/FensterGraf.h"
#include "window/ScreenChoice.h"

namespace FensterGraf {

namespace {

std::string g_chosen;  // a monitor's name; empty: the primary one

// Runs once per monitor, with the caller's vector passed through the LPARAM. Returning TRUE goes
// on to the next monitor, so one whose details cannot be read is merely left out.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFOEXA info{};
  // The size tells Windows that the extended structure, the one with szDevice, is to be filled.
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info) == 0) return TRUE;
  std::string name = info.szDevice;  // "\\.\DISPLAY1": the name is what follows the prefix
  if (name.rfind("\\\\.\\", 0) == 0) name.erase(0, 4);
  const RECT& r = info.rcMonitor;
  // The right and bottom edges are exclusive: left 1920 and right 3840 give a width of 1920.
  reinterpret_cast<std::vector<ScreenInfo>*>(list)->push_back(
      {name, r.left, r.top, r.right - r.left, r.bottom - r.top, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  return TRUE;
}

std::vector<ScreenInfo> Monitors() {
  std::vector<ScreenInfo> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

RECT AreaOf(const ScreenInfo& m) { return RECT{m.x, m.y, m.x + m.width, m.y + m.height}; }

}  // namespace

std::vector<std::string> ScreenList() { return DescribeScreens(Monitors()); }

bool ChooseScreen(const std::string& which, std::string& error) {
  const std::vector<ScreenInfo> monitors = Monitors();
  const int index = FindScreen(monitors, which, error);
  if (index < 0) return false;
  // The name is kept, not the index, because each call lists the monitors anew; a failed choice
  // leaves the earlier one standing.
  g_chosen = monitors[static_cast<std::size_t>(index)].name;
  return true;
}

RECT TargetArea(bool* forgotten) {
  const std::vector<ScreenInfo> monitors = Monitors();
  bool gone = false;
  const int index = FollowScreen(monitors, g_chosen, gone);
  if (forgotten != nullptr) *forgotten = gone;
  if (index >= 0) return AreaOf(monitors[static_cast<std::size_t>(index)]);
  // Without a usable index, the primary monitor's size at the origin serves.
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace FensterGraf
