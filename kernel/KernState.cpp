// The kernel's state, its start values and the module's start-up and
// shut-down steps.
#include "KernGraf.h"

#include "platform/Process.h"

#include <cstdio>
#include <exception>

namespace KernGraf {

// ---- Surface and sizes (set when the main window is created) ----
canvas::Canvas* DrawCanvas = nullptr;
int ScreenWidth = 0;
int ScreenHeight = 0;
int CharWidth = 0;
int CharHeight = 0;

// ---- Hooks through which the user program plugs in ----
Procedure StartHook = NoOpHook;
Procedure StepHook = NoOpHook;
Describer DescribeHook = NameOnly;
Describer CopyHook = Nothing;

// ---- Window title parts ----
std::string ProgramName;
std::string StatusText;

// ---- Colours ----
ColorTableType ColorTable;
bool ColorMode = true;
int ColorBlack = 0, ColorBlue = 0, ColorGreen = 0, ColorCyan = 0, ColorRed = 0, ColorMagenta = 0, ColorBrown = 0,
    ColorLightGray = 0, ColorDarkGray = 0, ColorLightBlue = 0, ColorLightGreen = 0, ColorLightCyan = 0,
    ColorLightRed = 0, ColorLightMagenta = 0, ColorYellow = 0, ColorWhite = 0;

// ---- Fill state ----
DeviceColor FillColorValue = canvas::kWhite;
BorderStyle FillBorderStyle = BorderStyle::Solid;
int BorderColor = 0;

// ---- Text state ----
std::uint8_t TextAlignH = 0;
std::uint8_t TextAlignV = 0;
int TextBackground = 0;
int TextCursorX = 0;
int TextCursorY = 0;

void NoOpHook() {}

std::string NameOnly() { return ProgramName; }

std::string Nothing() { return {}; }

void StartUp() {
  DrawCanvas = nullptr;
  ScreenWidth = ScreenHeight = CharWidth = CharHeight = 0;
  StartHook = StepHook = NoOpHook;
  DescribeHook = NameOnly;
  CopyHook = Nothing;
  ColorTable.Clear();
  ColorBlack = ColorBlue = ColorGreen = ColorCyan = ColorRed = ColorMagenta = ColorBrown = ColorLightGray = 0;
  ColorDarkGray = ColorLightBlue = ColorLightGreen = ColorLightCyan = ColorLightRed = ColorLightMagenta = 0;
  ColorYellow = ColorWhite = 0;
  TextCursorX = TextCursorY = 0;

  TextAlignH = 0;
  TextAlignV = 0;
  ColorMode = true;
  FillColorValue = canvas::kWhite;
  FillBorderStyle = BorderStyle::Solid;
  BorderColor = ColorWhite;     // still 0 here
  TextBackground = ColorWhite;  // still 0 here
  ProgramName = platform::BaseNameWithoutExtension(platform::ExecutablePath());
  StatusText.clear();
}

void ShutDown() {
  // A recording still running is ended properly, however the program ends.
  try {
    StopRecording();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", ProgramName.c_str(), error.what());
  }
  ProgramName.clear();
  ProgramName.shrink_to_fit();
  StatusText.clear();
  StatusText.shrink_to_fit();
}

}  // namespace KernGraf
