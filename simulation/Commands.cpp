// The keys of the program: one table that says, for each key, the codes it
// queues, how the page of keys and --help name it and what it does there,
// what it does, and its button for touch screens.  The page of keys, the
// usage text, the row of keys and the command keys are all made from it.
#include "Simulation.h"

#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "languages/Translation.h"
#include "sky/Planets.h"

namespace Simulation {

using languages::N_;

namespace {

// Key-queue codes of the keys that type no character (see the key queue's
// code table).
constexpr int kF1 = 1, kLeft = 13, kRight = 14, kUp = kUpKey, kDown = kDownKey, kEsc = 27;

// Esc: restart the run from its starting state (if the window is active);
// a recording ends first, with its file in place.
void AbortAndRestart() {
  KernGraf::StopRecording();
  EndDrill();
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

void Slower() { State.TimeStep = SlowerStep(State.TimeStep); }
void Quicker() { State.TimeStep = QuickerStep(State.TimeStep); }
void ReverseTime() { State.TimeDirection = -State.TimeDirection; }
void ResetShownTime() { State.ElapsedTime = 0; }
void ToggleSingleStep() { State.SingleStep = !State.SingleStep; }
void ToggleView() { State.Synodic = !State.Synodic; }
void ToggleShadow() { State.ShadowOn = !State.ShadowOn; }
void ShowContacts() { ShowPage(State.ContactTableShown, ShowContactTable); }
void ShowHelp() { ShowPage(State.HelpShown, ShowHelpPage); }

// Every key the program knows, in the order a lesson meets them.
constexpr KeyEntry kKeys[] = {
    {{'r'}, "r", N_("sidereal or synodic (Earth-fixed) view"), ToggleView, "r", N_("synodic view"), nullptr, OnClassDevice::Refused,
     [] { return State.Synodic; }},
    {{'z'}, "z", N_("shadow on or off"), ToggleShadow, "z", N_("shadow"), nullptr, OnClassDevice::Refused, [] { return State.ShadowOn; }},
    {{'g'}, "g", N_("large Earth with observer mark, or small"), ToggleEarthSize, "g", N_("large Earth"), nullptr,
     OnClassDevice::Refused, [] { return State.LargeEarth; }},
    {{kRight}, "->", N_("quicker: twice the step, up to 51.2 d"), Quicker, "\u2192", N_("quicker"), nullptr, OnClassDevice::Own},
    {{kLeft}, "<-", N_("slower: half the step, down to 0.0001 d"), Slower, "\u2190", N_("slower"), nullptr, OnClassDevice::Own},
    // Keys that only step: no command.  On a touch screen its button, and a
    // tap on the picture, take a step.
    // TRANSLATORS: the arrow keys, as the language's keyboards name them.
    {{kUp, kDown}, N_("Up, Down"), N_("one step, as any key in single steps"), nullptr, N_("step"), N_("one step"), nullptr, OnClassDevice::Steps},
    {{'m'}, "m", N_("magnifier: the Earth enlarged beside the orbit, or not"), ToggleMagnifier, "m", N_("magnifier"), nullptr,
     OnClassDevice::Own, [] { return State.MagnifierShown; }},
    {{'-'}, "-", N_("direction of time"), ReverseTime, "-", N_("time backwards"), nullptr, OnClassDevice::Refused,
     [] { return State.TimeDirection < 0; }},
    {{'0'}, "0", N_("the shown time t back to 0"), ResetShownTime, "0", N_("time to 0")},
    {{'e'}, "e", N_("single step on or off (any key: one step)"), ToggleSingleStep, "e", N_("single steps"), nullptr,
     OnClassDevice::Refused, [] { return State.SingleStep; }},
    {{'n'}, "n", N_("run to the next transit, then single steps"), StartJump, "n", N_("next transit")},
    {{'p'}, "p", N_("pause; any key goes on and does no more"), BeginPause, "p", N_("pause"), nullptr, OnClassDevice::Refused,
     [] { return State.Paused; }},
    {{'c'}, "c", N_("page of contact times and the Sun's distance"), ShowContacts, "c", N_("contact times"), nullptr,
     OnClassDevice::WhenReleased},
    {{'j'}, "j", N_("with --class: how to join the class"), ShowJoinPage, "j", N_("how to join"), ClassRuns},
    {{'k'}, "k", N_("with --class: the class's reports and the Sun's distance"), ShowResultsPage, "k", N_("the class's results"), ClassRuns},
    {{'l'}, "l", N_("with --class: no new students, or again"), ToggleClassLock, "l", N_("close the class"), ClassServes},
    {{'o'}, "o", N_("with --class: the model's times to the students' devices"), ReleaseModelTimes, "o", N_("release the times"), ClassServes},
    {{'f'}, "f", N_("with --class: a fresh class code, when wrong codes have worn out the old one"), FreshClassCode, "f",
     N_("a fresh class code"), ClassServes},
    {{'y'}, "y", N_("with --class: one late student into the closed class"), LetOneStudentIn, "y", N_("one late student"), ClassServes},
    {{'t'}, "t", N_("in a class: the mark touches a line now (the contact, sent)"), ReportContact, N_("contact"), nullptr, ObservesForAClass, OnClassDevice::Own},
    {{'i'}, "i", N_("on a real transit: the contact just timed is the next (I to IV)"), RenameSkyContact, "i", N_("another contact"), ObservesTheSkyForAClass, OnClassDevice::Own},
    {{kSaveKey}, "s", N_("save the picture (and the contacts' CSV)"), SaveNextPicture, "s", N_("save the picture")},
    {{'a'}, "a", N_("record the pictures as a GIF, or stop"), ToggleRecording, "a", N_("record"), nullptr, OnClassDevice::Refused,
     KernGraf::Recording},
    {{'w'}, "w", N_("the real sky now, or the lesson's model"), ToggleRealSky, "w", N_("the real sky"), nullptr,
     OnClassDevice::Refused, RealSkyShown},
    {{'v'}, "v", N_("in the real sky: the orbits edge-on, or from above"), ToggleEdgeOn, "v", N_("edge-on"), RealSkyShown,
     OnClassDevice::Refused, EdgeOnShown},
    {{'b'}, "b", N_("in the real sky: the Sun's disc as the observer sees it, or the orbits"), ToggleDiscView, "b",
     N_("the Sun's disc"), RealSkyShown, OnClassDevice::Refused, DiscViewShown},
    {{'d'}, "d", N_("in the real sky: a drill at timing a contact in real time, \"d\" at the contact"), DrillKey, "d",
     N_("drill"), RealSkyShown, OnClassDevice::Own, DrillRuns},
    {{'q'}, "q", N_("sound on or off: a tone, a tick, a chime"),
     ToggleSound, "\u266A", N_("sound"), nullptr, OnClassDevice::Own, [] { return State.SoundOn; }, true},
    // No button: on a touch screen the picture's description has the clock.
    {{'u'}, "u", N_("the clock read out, for a screen reader"), SayTheClock, nullptr, nullptr, nullptr, OnClassDevice::Own},
    // TRANSLATORS: the key, as the language's keyboards name it.
    {{kEsc}, N_("Esc"), N_("restart"), AbortAndRestart, "Esc", N_("restart")},
    {{'h', kF1}, "F1, h", N_("this help; any key or click goes back"), ShowHelp, "h", N_("all keys"), nullptr, OnClassDevice::Own},
    // Ctrl+C is the window's own: it ends the program before any tick (or,
    // where the window copies with it, copies: see MeaningOf).
    // TRANSLATORS: the key, as the language's keyboards name it.
    {{}, N_("Ctrl+C"), N_("end the program"), nullptr, nullptr, nullptr, nullptr, OnClassDevice::Own},
};

}  // namespace

std::span<const KeyEntry> KeyTable() { return kKeys; }

bool KeyInUse(const KeyEntry& key) {
  if (key.inUse != nullptr && !key.inUse()) return false;
  if (!ObservesForAClass()) return true;
  // A device that drills sends no contact.
  if (DrillRuns() && (key.command == ReportContact || key.command == RenameSkyContact)) return false;
  switch (key.onClassDevice) {
    case OnClassDevice::Refused: return false;
    case OnClassDevice::WhenReleased: return Class.released;
    default: return true;
  }
}

bool KeyButtonShown(const KeyEntry& key) {
  if (key.buttonText == nullptr) return false;
  return KeyInUse(key) || (key.inUse == RealSkyShown && RealSkyAsked.dateUt.has_value() && !ObservesForAClass());
}

const KeyEntry* KeyEntryOf(int code) {
  if (code == 0) return nullptr;
  for (const KeyEntry& key : kKeys)
    for (const int c : key.codes)
      if (c == code) return &key;
  return nullptr;
}

namespace {

// What a key does on a device that observes for a class.
void ApplyObservingKey(int code) {
  const KeyEntry* key = KeyEntryOf(code);
  // In a drill a step goes back to the class's transit, and the keys that
  // would send a contact wait, without a word: the drill's lines say what
  // works.
  if (DrillRuns() && IsStepKey(code)) {
    EndDrill();
    DrawScene(State.ModelTime);
    return;
  }
  if (DrillRuns() && (key == nullptr || !KeyInUse(*key))) return;
  if (key == nullptr || !KeyInUse(*key)) {
    // Said once, so that a student who tries learns which keys observe,
    // and is not told again at every key.
    if (!Class.refusalTold) {
      Class.refusalTold = true;
      const char* keys = ObservesTheSkyForAClass()
                             ? N_("While you observe for the class, only these keys work: Up and Down step, "
                                  "the arrows left and right change the step, \"m\" the magnifier, "
                                  "\"t\" the contact, \"i\" another contact, \"d\" a drill, \"h\" the keys.")
                             : N_("While you observe for the class, only these keys work: Up and Down step, "
                                  "the arrows left and right change the step, \"m\" the magnifier, "
                                  "\"t\" the contact, \"h\" the keys.");
      KernGraf::ShowNotice(languages::Tr(keys),
                           KernGraf::CharWidth,
                           (kStatusRow + static_cast<int>(State.StatusOnScreen.size())) * KernGraf::CharHeight);
    }
    return;
  }
  if (key->onClassDevice != OnClassDevice::Steps) {
    if (key->command != nullptr) key->command();
    // The same moment again, with what the key changed (the magnifier, the
    // step in the status line); a page it showed stands instead.
    if (!AnyPageShown()) DrawScene(State.ModelTime);
    return;
  }
  StepByKey(code);
}

}  // namespace

bool RealSkyHeld() { return RealSkyShown() && State.SingleStep && !ObservesForAClass(); }

bool KeyOnlySays(int code) {
  const KeyEntry* key = KeyEntryOf(code);
  return key != nullptr && key->command == SayTheClock;
}

bool IsStepKey(int code) {
  const KeyEntry* key = KeyEntryOf(code);
  return key != nullptr && key->onClassDevice == OnClassDevice::Steps;
}

// Down steps back in time, whichever way the clock runs, to find a contact
// from either side.
void StepByKey(int code) { StepClockBy((code == kDown ? -1 : 1) * State.TimeStep); }

void ApplyClassDeviceKey(int code) {
  ApplyObservingKey(code);
  if (Class.keep != nullptr) Class.keep();
}

const char* MeaningOf(const KeyEntry& key) {
  // Ctrl+C, the window's key, the table's last: where the window copies
  // with it, that is what it does.
  const bool ctrlC = &key == &kKeys[std::size(kKeys) - 1];
  if (ctrlC && KernGraf::CtrlCCopies()) return N_("copy the table of contacts, for a spreadsheet");
  if ((ObservesForAClass() || RealSkyShown()) && key.onClassDevice == OnClassDevice::Steps) {
    return N_("Up: one step forward, Down: one step back");
  }
  // The real sky's clock goes along steps of its own.
  if (RealSkyShown() && key.command == Quicker && !ObservesTheSkyForAClass()) return N_("quicker: the next step, up to 10 d");
  if (ObservesTheSkyForAClass() && key.command == ReportContact)
    return Sky::ForPlanet(RealSkyAsked.planet, N_("in a class on a real transit: Venus touches the Sun's rim now (the contact, sent)"),
                          N_("in a class on a real transit: Mercury touches the Sun's rim now (the contact, sent)"));
  if (ObservesTheSkyForAClass() && key.command == DrillKey)
    return N_("before the class's transit: a drill at timing a contact of an earlier one, \"d\" at the contact");
  if (ObservesTheSkyForAClass() && key.command == Quicker) return N_("quicker: the next step, up to 10 min");
  if (ObservesTheSkyForAClass() && key.command == Slower) return N_("slower: the step before, down to 1 s");
  if (RealSkyShown() && key.command == Slower) return N_("slower: the step before, down to 1 min");
  // The real sky's clock stands until a step key, whatever key else.
  if (RealSkyShown() && key.command == ToggleSingleStep) return N_("single step on or off (Up, Down: one step)");
  return key.meaning;
}

const KeyEntry* RecordingKeyOf(int code) {
  for (const KeyEntry& key : kKeys) {
    const bool touchesRecording = key.command == ToggleRecording || key.command == AbortAndRestart;
    if (touchesRecording && code != 0 && (key.codes[0] == code || key.codes[1] == code)) return &key;
  }
  return nullptr;
}

void ApplyCommand(int code) {
  if (code == 0) return;  // no key
  for (const KeyEntry& key : kKeys) {
    for (const int c : key.codes) {
      if (c == code && key.command != nullptr && KeyInUse(key)) {
        key.command();
        return;
      }
    }
  }
}

}  // namespace Simulation
