// FensterGraf's state, its start-up and shut-down, and the named colours.
#include "FensterGraf.h"

#include "kernel/KernGraf.h"
#include "platform/Process.h"

namespace FensterGraf {

// Holds the state that the key, page and window code share. StartUp resets the values of a run and
// derives the default file names, ShutDown empties those names, the key buffer and the buttons,
// and LoadNamedColors fills the colour table when AttachCanvas takes a surface.
TGrundfenster* Grundfenster = nullptr;
bool Started = false;
std::string DefaultTextFile;
std::string DefaultPictureFile;
std::string KeyBuffer;
std::string LastAnnounced;
int AnnouncedCount = 0;
bool TextPageShown = false;
bool Halted = false;
// May be out of range: ShownPixelScale clamps it to 1..kMaxPixelScale when it is read.
int PixelScale = 1;
bool Windowless = false;
bool CtrlCCopies = false;
std::vector<KeyButton> KeyButtons;

void StartUp() {
  KernGraf::StartHook = KernGraf::NoOpHook;
  // RunStepHook calls StepHook without a check, so it must be callable from the start.
  KernGraf::StepHook = KernGraf::NoOpHook;
  Started = false;
  KeyBuffer.clear();
  LastAnnounced.clear();
  AnnouncedCount = 0;
  TextPageShown = false;
  Halted = false;
  PixelScale = 1;
  KeyButtons.clear();
  const std::string executable = platform::ExecutablePath();
  DefaultTextFile = platform::WithExtension(executable, "txt");
  // ShowPicture centres the picture whose name equals this one, ignoring the given position.
  DefaultPictureFile = platform::WithExtension(executable, "bmp");
}

void ShutDown() {
  DefaultTextFile.clear();
  DefaultPictureFile.clear();
  KeyBuffer.clear();
  // clear() may keep the capacity; this asks for the memory back too.
  KeyBuffer.shrink_to_fit();
  KeyButtons.clear();
}

void Announce(const std::string& text) {
  LastAnnounced = text;
  // Counts a repeated text too, which LastAnnounced alone cannot show.
  ++AnnouncedCount;
  SayToScreenReader(text);
}

void LoadNamedColors() {
  using namespace KernGraf;
  using canvas::MakeDeviceColor;
  // Without ColorMode, indices 0 to 14 become black and 15 white; a later change of ColorMode
  // needs another call to take effect here.
  if (!ColorMode) {
    for (int i = 0; i <= 14; ++i) ColorTable.Set(i, canvas::kBlack);
    ColorTable.Set(15, canvas::kWhite);
    return;
  }
  // The window system's sixteen named colours, in this order: a later
  // assignment to the same index replaces an earlier one.
  ColorTable.Set(ColorWhite, MakeDeviceColor(255, 255, 255));
  ColorTable.Set(ColorBlack, MakeDeviceColor(0, 0, 0));
  ColorTable.Set(ColorBlue, MakeDeviceColor(0, 0, 255));
  ColorTable.Set(ColorGreen, MakeDeviceColor(0, 128, 0));
  ColorTable.Set(ColorRed, MakeDeviceColor(255, 0, 0));
  ColorTable.Set(ColorBrown, MakeDeviceColor(128, 0, 0));
  ColorTable.Set(ColorLightBlue, MakeDeviceColor(0, 255, 255));
  ColorTable.Set(ColorLightGreen, MakeDeviceColor(0, 255, 0));
  ColorTable.Set(ColorDarkGray, MakeDeviceColor(128, 128, 128));
  ColorTable.Set(ColorYellow, MakeDeviceColor(255, 255, 0));
  ColorTable.Set(ColorLightMagenta, MakeDeviceColor(255, 0, 255));
  ColorTable.Set(ColorMagenta, MakeDeviceColor(128, 0, 128));
  ColorTable.Set(ColorLightGray, MakeDeviceColor(192, 192, 192));
  ColorTable.Set(ColorCyan, MakeDeviceColor(0, 0, 128));
  ColorTable.Set(ColorLightCyan, MakeDeviceColor(128, 128, 0));
  ColorTable.Set(ColorLightRed, MakeDeviceColor(0, 128, 128));
}

}  // namespace FensterGraf
