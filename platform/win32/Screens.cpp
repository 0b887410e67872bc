// The monitors Windows has, listed and chosen by number or device name.
#include "Screens.h"

#include "window/FensterGraf.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace FensterGraf {

namespace {

struct Monitor {
  std::string name;  // "DISPLAY1", the device name without its "\\.\"
  RECT area;
  bool primary;
};

std::string g_chosen;  // a monitor's name; empty: the primary one

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFOEXA info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info) == 0) return TRUE;
  std::string name = info.szDevice;
  if (name.rfind("\\\\.\\", 0) == 0) name.erase(0, 4);
  reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
      {name, info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  return TRUE;
}

std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

// "2 DISPLAY2 1920x1080+1280+0", with " primary" for the primary monitor.
std::string Describe(int number, const Monitor& m) {
  std::string line = std::to_string(number) + " " + m.name + " " + std::to_string(m.area.right - m.area.left) + "x" +
                     std::to_string(m.area.bottom - m.area.top) + "+" + std::to_string(m.area.left) + "+" +
                     std::to_string(m.area.top);
  if (m.primary) line += " primary";
  return line;
}

}  // namespace

std::vector<std::string> ScreenList() {
  std::vector<std::string> lines;
  int number = 0;
  for (const Monitor& m : Monitors()) lines.push_back(Describe(++number, m));
  return lines;
}

bool ChooseScreen(const std::string& which, std::string& error) {
  const std::vector<Monitor> monitors = Monitors();
  const bool isNumber = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
  const long number = isNumber && which.size() <= 4 ? std::strtol(which.c_str(), nullptr, 10) : 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if ((isNumber && number == static_cast<long>(i) + 1) || (!isNumber && monitors[i].name == which)) {
      g_chosen = monitors[i].name;
      return true;
    }
  }
  error = "no screen '" + which + "'; the screens are:";
  for (const std::string& line : ScreenList()) error += (error.back() == ':' ? " " : ", ") + line;
  return false;
}

RECT TargetArea() {
  const std::vector<Monitor> monitors = Monitors();
  for (const Monitor& m : monitors) {
    if (!g_chosen.empty() && m.name == g_chosen) return m.area;
  }
  for (const Monitor& m : monitors) {
    if (m.primary) return m.area;
  }
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace FensterGraf
