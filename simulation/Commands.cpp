// The start and step procedures that the window's tick drives, and the
// command keys.
#include "Simulation.h"

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "window/FensterGraf.h"

#include <cstdio>

namespace Simulation {

namespace {

// Key codes of the commands (see the key queue's code table).
enum Command : int {
  kHelpKey = 1,     // F1
  kSlower = 13,     // left arrow
  kQuicker = 14,    // right arrow
  kAbort = 27,      // Esc
  kContacts = 'c',
  kDirection = '-',
  kResetTime = '0',
  kSingleStep = 'e',
  kEarthSize = 'g',
  kHelp = 'h',
  kPause = 'p',
  kView = 'r',
  kSave = 's',
  kShadow = 'z',
};

// Esc: restart the run from its starting state (if the window is active).
void AbortAndRestart() {
  State.Aborted = true;
  KernGraf::StartHook();
}

// "g": erase the Earth at its present size, then switch its size.
void ToggleEarthSize() {
  using namespace KernGraf;
  SetFill(255, ColorWhite, ColorWhite);
  ModulGraf::DrawEllipse(Kern2Graf::WorldToScreenX(State.EarthPos.X), Kern2Graf::WorldToScreenY(State.EarthPos.Y),
                         State.EarthRadius, State.EarthRadius);
  State.LargeEarth = !State.LargeEarth;
  State.EarthRadius = State.LargeEarth ? LargeEarthRadius : SmallEarthRadius;
  State.EarthRadiusWorld = Kern2Graf::ScreenToWorldX(State.EarthRadius) - Kern2Graf::ScreenToWorldX(0);
}

// "s": the picture on screen as the next numbered BMP file.  Numbers whose
// name is taken are passed over, so a picture of an earlier run is never
// replaced.  With the table of contacts shown, its measurements go beside
// the picture as CSV under the same number; both are written or neither.
void SaveNextPicture() {
  const bool withCsv = State.ContactTableShown;
  const auto name = [](const char* extension) {
    return PictureFileName(State.PictureBaseName, State.PictureCounter, extension);
  };
  do {
    ++State.PictureCounter;
  } while (KernGraf::NameTaken(name("bmp")) || (withCsv && KernGraf::NameTaken(name("csv"))));
  ModulGraf::SavePicture(name("bmp"), 0, 0, KernGraf::MaxX(), KernGraf::MaxY());
  if (!withCsv) return;
  try {
    KernGraf::SaveTextFile(name("csv"), ContactsCsv());
  } catch (...) {
    std::remove(name("bmp").c_str());
    throw;
  }
}

// F1 and "h": the page of keys, with the clock held until it goes.
void ShowHelp() {
  ShowHelpPage();
  State.HelpShown = true;
}

// While the page of keys is shown: a waiting key takes it away and is used
// up (also one that types no character, such as an arrow).  True while the
// page stays.
bool HelpPageStays() {
  if (KernGraf::KeyAvailable()) {
    State.LastKey = KernGraf::ReadKeyCode();
    FensterGraf::DismissTextPage();
  }
  if (FensterGraf::TextPageShown) return true;  // a click takes it away too
  State.HelpShown = false;
  return false;
}

void ApplyCommand(int code) {
  switch (code) {
    case kSlower:
      if (State.TimeStep > MinTimeStep) State.TimeStep *= 0.5;
      break;
    case kQuicker:
      if (State.TimeStep < MaxTimeStep) State.TimeStep *= 2;
      break;
    case kAbort: AbortAndRestart(); break;
    case kDirection: State.TimeDirection = -State.TimeDirection; break;
    case kResetTime: State.ElapsedTime = 0; break;
    case kSingleStep: State.SingleStep = !State.SingleStep; break;
    case kEarthSize: ToggleEarthSize(); break;
    case kPause: BeginPause(); break;
    case kView: State.Synodic = !State.Synodic; break;
    case kSave: SaveNextPicture(); break;
    case kShadow: State.ShadowOn = !State.ShadowOn; break;
    case kContacts: State.ContactTableShown = !State.ContactTableShown; break;
    case kHelpKey:
    case kHelp: ShowHelp(); break;
    default: break;  // no key, or no command: nothing
  }
}

}  // namespace

std::string PictureFileName(const std::string& base, int count, const char* extension) {
  // Two digits with a leading zero; from the hundredth picture on, all digits.
  std::string number = std::to_string(count);
  if (number.size() < 2) number.insert(0, 2 - number.size(), '0');
  return base + number + "." + extension;
}

void BeginPause() { State.Paused = true; }

void EndPause() { State.Paused = false; }

void StartSimulation() {
  if (!FensterGraf::MainWindowActive()) return;
  if (!State.SetupDone) SetupRun();
  KernGraf::ClearScreen();
  InitModel();
  FensterGraf::Started = true;
  State.Aborted = false;
  State.Paused = false;
}

void StepSimulation() {
  using KernGraf::KeyAvailable;
  using KernGraf::ReadKeyCode;
  if (!FensterGraf::Started) KernGraf::StartHook();
  // An Esc that came while the window was not active restarts the run as
  // soon as it is active again.
  if (State.Aborted) KernGraf::StartHook();
  if (State.Aborted) return;
  if (!FensterGraf::Started) return;  // the window was not active
  if (State.HelpShown && HelpPageStays()) return;
  if (KeyAvailable() && State.Paused) {
    EndPause();
    State.LastKey = ReadKeyCode();  // this key only ends the pause
  }
  if (State.Paused) return;
  if (State.SingleStep && !KeyAvailable()) return;
  State.LastKey = ReadKeyCode();
  ApplyCommand(State.LastKey);
  if (State.HelpShown) return;  // the page stands until a key or a click
  ClockStep();
}

}  // namespace Simulation
