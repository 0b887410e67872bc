// The start and step procedures that the window's tick drives, and the
// command keys.
#include "Simulation.h"

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "window/FensterGraf.h"

#include <algorithm>
#include <cmath>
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
  kNextTransit = 'n',
  kPause = 'p',
  kRecord = 'a',
  kView = 'r',
  kSave = 's',
  kShadow = 'z',
};

// Esc: restart the run from its starting state (if the window is active);
// a recording ends first, with its file in place.
void AbortAndRestart() {
  KernGraf::StopRecording();
  State.Aborted = true;
  KernGraf::StartHook();
}

// "g": erase the Earth at its present size, then switch its size.
void ToggleEarthSize() {
  using namespace KernGraf;
  SetFill(255, ColorWhite, ColorWhite);
  ModulGraf::DrawEllipse(Kern2Graf::WorldToScreenX(State.EarthPos.X), Kern2Graf::WorldToScreenY(State.EarthPos.Y),
                         State.EarthRadius, State.EarthRadius);
  SetEarthSize(!State.LargeEarth);
}

// "s": the picture on screen as the next numbered BMP file, under the next
// number free for it.  With the page of contacts shown, its measurements go
// beside the picture as CSV under the same number; both are written or
// neither.
void SaveNextPicture() {
  const bool withCsv = State.ContactTableShown;
  const auto name = [](const char* extension) {
    return PictureFileName(State.PictureBaseName, State.PictureCounter, extension);
  };
  State.PictureCounter = FreePictureNumber(State.PictureCounter);
  ModulGraf::SavePicture(name("bmp"), 0, 0, KernGraf::MaxX(), KernGraf::MaxY());
  if (!withCsv) return;
  try {
    KernGraf::SaveTextFile(name("csv"), ContactsCsv());
  } catch (...) {
    std::remove(name("bmp").c_str());
    throw;
  }
}

// "a": starts recording the pictures to the next free numbered GIF file, or
// ends the recording and puts its file in place.
void ToggleRecording() {
  if (KernGraf::Recording()) {
    KernGraf::StopRecording();
    return;
  }
  State.RecordingCounter = FreeRecordingNumber(State.RecordingCounter);
  KernGraf::StartRecording(PictureFileName(State.PictureBaseName, State.RecordingCounter, "gif"));
}

// Keys typed before a page came, or repeated by a key held down, must not
// take it away in the same instant.
void ShowPage(bool& shown, void (*show)()) {
  while (KernGraf::KeyAvailable()) KernGraf::ReadKeyCode();
  show();
  shown = true;
  State.PageMaxX = KernGraf::MaxX();
  State.PageMaxY = KernGraf::MaxY();
}

// While a page is shown: a waiting key takes it away and is used up (also
// one that types no character, such as an arrow), except "s" on the page of
// contacts, which saves it.  When the page goes, the present moment is drawn
// again at once, also while the clock is held.  True while the page stays.
bool PageStays() {
  if (KernGraf::MaxX() != State.PageMaxX || KernGraf::MaxY() != State.PageMaxY) {  // the window changed size
    FensterGraf::DismissTextPage();
    if (State.HelpShown) ShowPage(State.HelpShown, ShowHelpPage);
    if (State.ContactTableShown) ShowPage(State.ContactTableShown, ShowContactTable);
  }
  if (KernGraf::KeyAvailable()) {
    State.LastKey = KernGraf::ReadKeyCode();
    if (State.ContactTableShown && State.LastKey == kSave) {
      ShowContactTable();  // the key that typed "s" cleared the page
      SaveNextPicture();
      return true;
    }
    FensterGraf::DismissTextPage();
  }
  if (FensterGraf::TextPageShown) return true;  // a click takes it away too
  State.HelpShown = false;
  State.ContactTableShown = false;
  RedrawCurrentPicture();
  return false;
}

// Pictures of the run to the next transit: about a second and a half.
constexpr int kJumpPictures = 120;
// The run stops at least this many days before the Earth's centre meets
// the shadow.
constexpr double kJumpLeadDays = 3;

// Days before the centre meets the shadow at which the run stops: enough for
// the observer's first crossing to come too, since the mark stands up to a
// drawn Earth radius ahead of the centre, and a shadow line sweeps over the
// Earth at about 2 pi / P of its orbit a day.
double JumpLead() {
  const double sweep = 2 * kPi / SynodicPeriod;  // world units a day at the Earth's orbit
  return std::max(kJumpLeadDays, 1 + 1.25 * State.EarthRadiusWorld / sweep);
}

// "n": runs the clock, in the direction time runs, to a few days before the
// Earth's centre next meets the shadow, then holds it in single steps.
void StartJump() {
  const int direction = State.TimeDirection;
  const double lead = JumpLead();
  double target = NextTransitStart(State.ModelTime, direction) - direction * lead;
  if ((target - State.ModelTime) * direction <= 0) {  // already within the lead: the one after
    target = NextTransitStart(target + direction * (lead + 1), direction) - direction * lead;
  }
  const double distance = std::abs(target - State.ModelTime);
  State.StepBeforeJump = State.TimeStep;
  State.JumpTarget = target;
  State.JumpPicturesLeft = static_cast<int>(std::clamp(std::ceil(distance / State.TimeStep), 1.0,
                                                        static_cast<double>(kJumpPictures)));
}

// One picture of the run to the next transit; the last lands on its moment
// and hands the clock back to single steps of the step it had.
void JumpStep() {
  const double left = State.JumpTarget - State.ModelTime;
  if (--State.JumpPicturesLeft > 0) {
    State.TimeStep = std::abs(left) / (State.JumpPicturesLeft + 1);
    ClockStep();
    return;
  }
  State.TimeStep = State.StepBeforeJump;
  State.SingleStep = true;
  StepClockBy(left);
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
    case kRecord: ToggleRecording(); break;
    case kShadow: State.ShadowOn = !State.ShadowOn; break;
    case kContacts: ShowPage(State.ContactTableShown, ShowContactTable); break;
    case kNextTransit: StartJump(); break;
    case kHelpKey:
    case kHelp: ShowPage(State.HelpShown, ShowHelpPage); break;
    default: break;  // no key, or no command: nothing
  }
}

}  // namespace

int FreePictureNumber(int after) {
  // A number counts as taken when either name stands: a picture never lands
  // beside an earlier lesson's numbers, nor its numbers beside its picture.
  int count = after + 1;
  while (KernGraf::NameTaken(PictureFileName(State.PictureBaseName, count, "bmp")) ||
         KernGraf::NameTaken(PictureFileName(State.PictureBaseName, count, "csv"))) {
    ++count;
  }
  return count;
}

int FreeRecordingNumber(int after) {
  int count = after + 1;
  while (KernGraf::NameTaken(PictureFileName(State.PictureBaseName, count, "gif"))) ++count;
  return count;
}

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
  if ((State.HelpShown || State.ContactTableShown) && PageStays()) return;
  // A window that changed size (a new resolution, a projector, a turned
  // tablet) shows the same moment fitted to its new size.
  if (KernGraf::MaxX() != State.FittedMaxX || KernGraf::MaxY() != State.FittedMaxY) RedrawCurrentPicture();
  if (State.JumpPicturesLeft > 0) {
    JumpStep();
    return;
  }
  if (KeyAvailable() && State.Paused) {
    EndPause();
    State.LastKey = ReadKeyCode();  // this key only ends the pause
  }
  if (State.Paused) return;
  if (State.SingleStep && !KeyAvailable()) return;
  State.LastKey = ReadKeyCode();
  ApplyCommand(State.LastKey);
  if (State.HelpShown || State.ContactTableShown) return;  // the page stands until a key or a click
  if (State.JumpPicturesLeft > 0) {
    JumpStep();
    return;
  }
  ClockStep();
}

}  // namespace Simulation
