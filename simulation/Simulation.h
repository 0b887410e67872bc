// simulation/ - the transit animation: the model, the scene, the contacts,
// the keys and commands, the pages and the run setup.  It draws through the
// kernel (kernel/) and the mapping (geometry/), speaks through languages/,
// and reads the process's names and its options file through platform/.
//
// Simulation - the transit animation.
//
// Holds the simulation's state record (clock, positions, sizes, display
// options, the flags of the step procedure), the orbital model, the drawing of
// one picture, the start and step procedures with the command keys, and the
// one-time run setup with the options file.  It talks to the kernel only
// through the kernel's procedures and has no Qt types.
#pragma once

#include "canvas/Types.h"
#include "geometry/Mathe.h"
#include "simulation/SolarSystem.h"
#include "sky/Places.h"
#include "sky/Transits.h"

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Simulation {

// ---- Model constants ------------------------------------------------------

constexpr double kPi = std::numbers::pi;
constexpr double EarthRate = 2 * kPi / 365.25;                 // rad per day: one turn a year
constexpr double VenusRate = 2 * kPi * 13 / (8 * 365.25);      // 13 turns per 8 years
constexpr double ObserverRate = 2 * kPi * 12 / 365.25;         // 12 turns a year around the Earth
constexpr double VenusPhase = kPi;                             // Venus's azimuth at time 0
constexpr double ObserverPhase = 4 * kPi / 3;                  // the mark's azimuth at time 0
constexpr double EarthOrbitRadius = 1.0;                       // world units
constexpr double VenusOrbitRadius = 0.72;
constexpr double WorldHalfHeight = 1.1;
constexpr double StartTime = 182.625;                          // days: half a year
constexpr double StartStep = 0.1;                              // days per clock step
constexpr double MinTimeStep = StartStep / 1024;               // the arrows keep the step within these:
constexpr double MaxTimeStep = StartStep * 512;                // beyond 51.2 d Venus seems to stand or run back
constexpr double SynodicPeriod = 2 * kPi / (VenusRate - EarthRate);  // 584.4 days between transits
constexpr int SmallEarthRadius = 5;                            // pixels
constexpr int LargeEarthRadius = 25;

// ---- Contacts -------------------------------------------------------------

// The two points whose crossings of the shadow lines are recorded.
constexpr int kCentre = 0;    // the Earth's centre
constexpr int kObserver = 1;  // the observer mark (with the large Earth only)

// One point crossing one shadow line beyond Venus: one event, whichever way
// the clock passed it, known by its moment.
struct Crossing {
  bool observer = false;  // the observer mark, else the Earth's centre
  int line = 0;           // 0: the line from rim point A, 1: from B
  double modelTime = 0;   // days
  double baseline = 0;    // the observer's: its distance from the centre across the line then, world units
};

// One passage of the Earth's centre through the shadow, its crossings in
// the order of model time.  A transit under way lacks the one not reached.
struct Transit {
  std::optional<Crossing> in, out;  // the centre entering and leaving the shadow
  bool complete() const { return in.has_value() && out.has_value(); }
};

// Delisle's method for one crossing of the observer.
struct Measurement {
  Crossing observer;
  int transit = 0;        // 1-based; 0 when no transit has the centre's crossing
  bool entering = false;  // the line by which the centre entered ("in")
  Crossing centre;        // the centre's crossing of the same line
  double deltaT = 0;      // observer's moment minus centre's, days
  double distance = 0;    // the Sun's distance found, world units
};

// What fixes the contacts of one observer: the model's sizes in world units
// and the mark's azimuth at time 0, and the model of the solar system
// (nullptr: the lesson's).  A run takes them from its screen; a class fixes
// them for every device.
struct ObserverModel {
  double sunRadius = 0, earthRadius = 0;
  double phase = ObserverPhase;
  const SolarSystemModel* solarSystem = nullptr;
};

// Signed distances of the centre and the observer from the two lines, and
// whether they lie beyond Venus along them, at one moment.
struct ContactGeometry {
  double distance[2][2] = {};  // [point][line], world units
  bool beyondVenus[2][2] = {};
};

// ---- The state record -----------------------------------------------------

struct SimulationState {
  std::int32_t LastKey = 0;         // last code taken from the key queue
  std::int32_t PictureCounter = 0;  // pictures saved in this program run
  std::int32_t RecordingCounter = 0;  // recordings made in this program run
  bool Aborted = false;             // Esc pressed, restart not completed
  bool Paused = false;
  bool SingleStep = false;          // the clock advances only on a key
  bool SetupDone = false;           // the one-time run setup has run
  bool HelpShown = false;           // the page of keys is on the screen
  std::string PictureBaseName;      // picture file names start with this
  Mathe::Vector3 EarthPos{};        // world units
  Mathe::Vector3 VenusPos{};
  Mathe::Vector3 ObserverPos{};     // absolute, not relative to the Earth
  Mathe::Polar3 EarthPolar{};
  Mathe::Polar3 VenusPolar{};
  Mathe::Polar3 ObserverPolar{};    // relative to the Earth's centre
  std::int32_t SunX = 0;            // screen position of the world origin
  std::int32_t SunY = 0;
  std::int32_t SunRadius = 0;       // disc radii in pixels
  std::int32_t EarthRadius = 0;
  std::int32_t VenusRadius = 0;
  std::int32_t TimeDirection = 0;   // +1 forwards, -1 backwards
  double ModelTime = 0;             // days; drives every angle
  double ElapsedTime = 0;           // the time shown on screen, days
  double TimeStep = 0;              // days per clock step
  double EarthRadiusWorld = 0;      // the Earth's radius in world units, the model's own
  double SunRadiusWorld = 0;        // the Sun's, the model's own: the shadow lines start on its rim
  double VenusRadiusWorld = 0;      // Venus's
  double ObserverStart = ObserverPhase;  // the mark's azimuth at time 0 (a class gives each device its own)
  const SolarSystemModel* Model = nullptr;  // the model the run shows; nullptr: the lesson's
  double RealSkyStart = 0;          // the real sky's model time at a (re)start: days from J2000.0, TT
  bool Synodic = false;             // Earth-fixed instead of sidereal view
  double SiderealTurn = 0;          // radians the real sky's sidereal picture is turned by, for its Earth to stand clear
  bool EdgeOn = false;              // "v": the real sky's orbits seen edge-on
  bool DiscView = false;            // "b": the Sun's disc as the observer sees it
  bool ShadowOn = false;            // Venus's shadow is drawn
  bool LargeEarth = false;          // large Earth with the observer mark
  bool ShadowDrawn = false;         // the picture on screen has its grey triangle
  std::size_t TimeLineLength = 0;   // characters of the time line on screen
  std::vector<Crossing> Crossings;  // every crossing since the run started, in order of model time
  bool ContactTableShown = false;   // "c": the page of contacts is on the screen
  bool MagnifierShown = false;      // "m": the Earth enlarged in an inset
  bool SoundOn = false;             // "q": the pictures sound (tone, tick, chime)
  bool JoinShown = false;           // "j": the page that tells a class how to join
  bool ResultsShown = false;        // "k": the class's results page
  bool ClassWelcomed = false;       // the page to join has been shown at the class's start
  int ClassChangesShown = 0;        // the class's count of changes when its page was drawn
  int InsetLeft = 0, InsetTop = 0, InsetSize = 0;  // where the inset stands on the screen; size 0: nowhere
  std::vector<std::string> StatusOnScreen;  // the status lines as they stand under the time line
  std::vector<std::string> PageLinesShown;  // the lines of the page of keys or of contacts last shown
  std::vector<std::string> HelpLinesShown;  // the help lines at the bottom, laid out for...
  std::size_t HelpLinesColumns = 0;         // ...a screen this many characters wide; 0: none yet
  std::string StartMessage;         // what the options file gave, shown in the status line at first
  long long StartMessageUntil = 0;  // the kernel's milliseconds until which it is shown
  int JumpPicturesLeft = 0;         // "n": pictures left of the run to the next transit
  double JumpTarget = 0;            // the model time that run stops at
  double StepBeforeJump = 0;        // the step to go back to when it stops
  int FittedMaxX = 0, FittedMaxY = 0;  // the client area the mapping was made for
  int PageMaxX = 0, PageMaxY = 0;      // the client area the page on the screen was laid out for
};

extern SimulationState State;

// ---- Module life ----------------------------------------------------------

// Every field back to zero, false or empty.
void StartUp();
// Releases PictureBaseName.
void ShutDown();

// ---- Orbital model and clock ----------------------------------------------

// World mapping, disc sizes, clock and starting positions for a (re)start.
void InitModel();
// The world mapping, the Sun's place and the discs' radii in pixels for the
// client area as it is now.  The model's sizes in world units stay as the
// start made them, so a refit changes nothing the model finds.
void FitToScreen();
// "g": the Earth large with the observer mark, or small.
void SetEarthSize(bool large);
// The model of the solar system the run shows.
const SolarSystemModel& RunModel();
// Polar forms and positions of the Earth, Venus and the observer mark at
// model time t, Earth-fixed when applySynodic.
void EvaluateModel(double t, bool applySynodic);

// ---- The real sky (RealSky.cpp) --------------------------------------------

// What --date, --place and --planet ask of the real sky; set by the
// program before the run starts.
struct RealSkyRequest {
  std::optional<double> dateUt;    // --date: the real sky from then on (a Julian date in UT)
  std::vector<Sky::Place> places;  // --place: where the observers stand; none: at the Earth's centre
  Sky::Body planet = Sky::Body::Venus;  // --planet: the planet whose transits it shows
};
extern RealSkyRequest RealSkyAsked;
// True while the run shows the real sky, not the lesson's model.
bool RealSkyShown();
// The run shows the real sky from a UT Julian date on, from its next start.
void EnterRealSky(double jdUt);
// "w": the lesson's model, or the real sky now; the run starts afresh in it.
void ToggleRealSky();
// At each start in the real sky: its clock at the start's date, a day a
// step, and on a screen wider than tall its sidereal picture turned by a
// quarter where the Earth would stand at its top or its foot on that date,
// under the heading or the lines of keys (as at June's and December's
// transits).
void SetUpRealSkyRun();
// The real sky starts held in single steps: its first picture, at its
// date, stands until a step key ("e" runs it), for the class to see that
// moment in every view.
void ShowRealSkyStart();
// The step a run starts with, and the arrows' next step up and down: in
// the lesson twice and half, within its bounds; in the real sky along its
// steps from a minute to ten days.
double RunStartStep();
double QuickerStep(double step);
double SlowerStep(double step);
// "v": the real sky's orbits seen edge-on, from the side of the line from
// the Sun to the Earth, heights kEdgeOnHeights times; or from the north
// again.  Only in the real sky: the lesson's orbits lie in one plane.
constexpr double kEdgeOnHeights = 20;
bool EdgeOnShown();
void ToggleEdgeOn();
// The places of the edge-on view as polar forms in its plane: along the
// line from the Sun to the Earth, and up; and the mark's angle about the
// Earth's centre there.
struct EdgeOnPlaces {
  Mathe::Polar3 earth, planet;
  double markAngle;
};
EdgeOnPlaces EdgeOnOf(const BodyPlaces& places);
// The edge-on view's heading, which says how much higher it draws.
std::string EdgeOnHeading();
// "b": the Sun's disc as the observer sees it (ObserverDisc.cpp), in the
// real sky: north up, Venus to scale, its path over the transit nearest the
// clock with the contacts; or the orbits again.
bool DiscViewShown();
void ToggleDiscView();
std::string DiscHeading();
// Draws the disc, the paths and Venus now on the picture (its texts too).
void DrawObserverDisc(double t);
// The contacts the disc shows, each place's in words, as it writes them.
std::string DiscContactsDescribed();
// True when the picture has an observer mark: with the large Earth, and in
// the real sky only for a place (without one the observer is the centre).
bool ObserverMarkShown();
// The real sky's time line, its date and time in UT, and its step in words.
std::string RealSkyClockText(double modelTime);
std::string RealSkyStepText(double step);
// The model time the run to the next transit stops at in the real sky: a
// few hours before the next real transit's first contact (backwards: after
// the last contact of the one before), and the step it then leaves.
double RealSkyJumpTarget(double from, int direction);
// The real sky's clock held within its years (1600 to 2200): beyond them
// ΔT and the planets are guesses.  At either end it stops in single steps.
double HeldInRealSkyYears(double modelTime);
// The real transits before and after a model time, within the real sky's
// years (a passage with no transit() where there is none), and the nearer.
struct RealSkyTransits {
  Sky::Passage before, after;
  Sky::Passage nearest(double modelTime) const;
};
RealSkyTransits RealSkyTransitsAround(double modelTime);
double RealSkyStepAfterJump(double step);

// ---- What changes, said (Announcements.cpp) --------------------------------

// What the picture at model time t shows that the last one did not: in
// words (empty: nothing new), a change at once, the distance to go at a
// single step; and in sound, the tone's pitch for how near the mark (the
// planet) stands to its line (the rim), 0 for none, a tick at a single
// step, a chime at a crossing or a contact.  Remembers it for the next
// picture.
struct PictureChange {
  std::string said;
  double toneHz = 0;
  bool tick = false, chime = false;
};
PictureChange ChangeOf(double t);
// The same said through the window (KernGraf::Announce), and sounded
// (KernGraf::Sound) where sound is on; DrawScene's last step.
void AnnounceChanges(double t);
// "q": sound on or off.
void ToggleSound();
// The next picture starts afresh: a restart, a page taken away.
void ForgetAnnouncements();
// "u": the clock read out.
void SayTheClock();
// What the disc shows of the planet at model time t, seen from the first
// place (or the Earth's centre): its centre's distance from the Sun's and
// its radius, in Sun radii; a pixel of the finest picture of it shown (the
// disc, or a device's magnifier), in Sun radii; whether the black drop is
// drawn.  Nothing outside the real sky's transits.
struct DiscPlanet {
  Sky::Body planet = Sky::Body::Venus;
  double centre = 0, radius = 0, pixel = 0;
  bool drop = false;
};
std::optional<DiscPlanet> DiscPlanetAt(double t);

// ---- The drill (Drill.cpp) ------------------------------------------------

// "d" in the real sky: practice at timing a contact.  The disc at the
// place runs in real time from some tens of seconds before a contact of
// the transit nearest the clock (those the place sees with the Sun up, in
// turn), shown as a class's device shows it; "d" at the contact ends the
// try, and "d" again begins the next.  "b", "w", "n" and Esc end the drill.
// A class's device drills on an earlier transit its place saw, sends
// nothing meanwhile, and a step key ends the drill where it stood.
constexpr int kDrillTries = 10;
// The black drop the drill draws about II and III, seconds: as long as a
// class's devices draw it when the teacher gives none, some tens of
// seconds, as the observers of 1761 to 2012 saw it.
constexpr double kDrillDropSeconds = 30;
void DrillKey();
void EndDrill();
bool DrillRuns();
// The clock of a class's device's observation: while it drills, where it
// stood before (what a reload of the page comes back to).
double ObservingModelTime();
// A press against its contact, seconds (late positive), to the millisecond.
double LatenessSeconds(double pressTt, double contactTt);
// A student's personal equation: the mean of their errors and its spread
// (the sample's standard deviation).
struct PersonalEquation {
  int tries = 0;
  double meanSeconds = 0, spreadSeconds = 0;
};
PersonalEquation PersonalEquationOf(std::span<const double> latenesses);
// The step that brings the clock to the real time of the try; 0 between
// tries.
double DrillClockStep();
// What the drill says now: the try and its result against the geometric
// contact, and after ten tries the personal equation, against what the
// picture showed (the drop's breaking after II, its forming before III).
std::vector<std::string> DrillLines();
// The disc as a student judges a contact on it: a class's device or the
// drill (the Sun darkened, no path and no times, the magnifier on the rim),
// with the black drop's seconds there.
bool JudgesTheContacts();
double DropSeconds();

// ---- Scene ----------------------------------------------------------------

// Advances the clock by one step and draws the new picture.
void ClockStep();
// Advances the clock by d days (negative: back) and draws the new picture.
void StepClockBy(double d);
// Erases the previous picture's bodies and draws the picture for time t.
void DrawScene(double t);
// The screen was cleared: no text of the animation stands on it any more.
void ForgetTextsOnScreen();
// Clears the screen and draws the present moment afresh, fitted to the
// client area as it is now: after a page, or when the window changed size.
void RedrawCurrentPicture();
// The status line: what differs from the start, and the step; empty when
// nothing does.
std::string StatusLine();
// The view-mode line, either one as wide as the other.
std::string ViewModeText(bool synodic);
// What the screen shows, in words for a screen reader: the scene or the
// page on it, the view, the time and whether the clock is held.
std::string DescribePicture();
// The help lines at the bottom of the screen, top first, for a screen of
// `columns` characters: two lines where they fit, each broken between its
// items where it does not.
std::vector<std::string> HelpLines(std::size_t columns);
// True when the magnifier's inset has a third of the screen's shorter side
// between the texts at the top and that many help lines at the bottom.
bool InsetFitsAboveHelpLines(std::size_t helpLines);

// ---- The magnifier (Magnifier.cpp) ------------------------------------------

// "m": the Earth, the mark and the shadow near them enlarged in an inset
// over each picture, or not.
void ToggleMagnifier();
// Paints the inset on the screen over in white, for the picture that
// follows to be drawn whole.
void EraseMagnifier();
// Draws the inset over the picture, when it is shown.
void DrawMagnifier();
// A colour of the simulation's own beyond the sixteen named ones: palette
// entry `entry` set to `colour` in colour mode, else the named one.
int OwnColour(int entry, canvas::DeviceColor colour, int named);
// The help lines' colour, readable against the white.
int HelpLineColour();
// Every colour of the simulation's own into the palette, as the kernel's
// palette is loaded: a recording's colours are the palette's at its start.
void LoadOwnColours();
// The magnifier's Earth's colour, a lighter blue than the orbits' view's.
int MagnifiedEarthColour();
// The magnifier's pixels per world unit, as drawn last; 0 when not shown.
double MagnifierPixelsPerWorld();

// ---- Step procedure (StepProcedure.cpp) ------------------------------------

// The start hook: starts (or restarts) the run once the window is active.
void StartSimulation();
// The step hook: one tick of the animation.
void StepSimulation();
void BeginPause();
void EndPause();

// ---- Keys and commands (Commands.cpp) --------------------------------------

// What a key does on a device that observes for a class, which offers
// only what observing needs, each key doing only its own thing.
enum class OnClassDevice : std::uint8_t {
  Refused,       // nothing, and the device says so once: it would leave the class's transit or change the view
  Own,           // its own command, and no step
  Steps,         // a step: Up forward, Down back
  WhenReleased,  // its own command once the teacher has released the model's times; refused before
};

// One key of the program: the key-queue codes it is typed as, how the page
// of keys names it and what it does there, what it does, and its button in
// a row of keys for touch screens with what a screen reader says for it.
struct KeyEntry {
  int codes[2];             // key-queue codes, the button's first; 0: none (F1 and "h" share one entry)
  const char* name;         // as the page of keys names it, marked for translation; nullptr: not there
  const char* meaning;      // what it does, marked for translation
  void (*command)();        // nullptr: no command of its own (the keys that only step)
  const char* buttonText;   // on its button; nullptr: no button
  const char* buttonLabel;  // what a screen reader says for the button, marked; nullptr: its text
  bool (*inUse)() = nullptr;  // when it does something (a class's keys); nullptr: always
  OnClassDevice onClassDevice = OnClassDevice::Refused;
  bool (*pressed)() = nullptr;  // a key that switches something: whether it is on, for its button; nullptr: none
  bool corner = false;          // its button stands in the picture's corner, where a phone's row has no room
};
// True when the key does something in this run: a class's key only with a
// class, on a class's device only what observing needs; a key not in use
// is named nowhere on the screen.
bool KeyInUse(const KeyEntry& key);
// True when the row of keys of a touch screen has the key's button.  The
// row is laid out once, before the run starts: a run that starts in the
// real sky (--date) has the real sky's own buttons too.
bool KeyButtonShown(const KeyEntry& key);
// The entry of a key-queue code; nullptr for a key of no command.
const KeyEntry* KeyEntryOf(int code);
// True while the real sky stands in single steps at its moment: there only
// a step key steps, and every other key does only its own thing at the
// moment shown.
bool RealSkyHeld();
// The keys that only step (Up, Down, the step button, a tap), and the step
// such a key takes where it alone steps (on a class's device, in the held
// real sky): Up forward, Down back.
bool IsStepKey(int code);
// True for the key that only says something ("u", the clock): no step, no
// picture.
bool KeyOnlySays(int code);
void StepByKey(int code);
// One key on a device that observes for a class, by what it does there;
// then where the device stands is kept (Class.keep).
void ApplyClassDeviceKey(int code);
// The key "s", which also saves the page of contacts.
constexpr int kSaveKey = 's';
// The key-queue codes of Up and Down: the step keys, and on a class's
// results page the teacher's pick.
constexpr int kUpKey = 15, kDownKey = 16;
// The text row of the first status line, below the time line.
constexpr int kStatusRow = 10;
// Every key the program knows, in the order a lesson meets them.
std::span<const KeyEntry> KeyTable();
// What a key does, marked for translation: its meaning in the table, but
// for Ctrl+C where the window copies with it.
const char* MeaningOf(const KeyEntry& key);
// Runs the command of a key-queue code; nothing for 0 or a code without one.
void ApplyCommand(int code);
// The key of a key-queue code that would end a recording or start another
// (for --record's keys), or nullptr.
const KeyEntry* RecordingKeyOf(int code);

// ---- A class's pages (set by the program for --class) ------------------------

// What the class measuring together adds to the lesson: its pages, drawn by
// the class's own module; all nullptr without a class.
struct ClassHooks {
  // The projector's side (--class, --class-results).
  void (*showJoin)() = nullptr;           // how to join: the address, its QR code, the code, who joined
  void (*showResults)() = nullptr;        // the reports, their fits and the Sun's distance
  std::string (*resultsCsv)() = nullptr;  // every report, saved with the results page
  int (*changes)() = nullptr;             // moves with every change of the class
  std::string (*toggleLock)() = nullptr;  // "l": no new students, or again; what is now, in words
  std::string (*release)() = nullptr;     // "o": the model's times to the devices; what is now, in words
  void (*pick)(int rows) = nullptr;       // Up, Down on the results page: the picked report, moved
  std::string (*removePicked)(bool student) = nullptr;  // "x", "X" there: the picked report, or its student, removed
  // On the page to join: Up, Down pick a student, "x" or "X" removes them
  // or undoes their removal.
  void (*pickStudent)(int rows) = nullptr;
  std::string (*removeStudentPicked)() = nullptr;
  std::string (*freshCode)() = nullptr;  // "f": a fresh class code for the students who type it; what is now
  std::string (*letOneIn)() = nullptr;   // "y": one more student into the closed class; what is now
  // A student's side: the device observes at its place for the class.
  bool observing = false;
  ObserverModel observer;                 // the class's sizes and the place's mark
  double epoch = 0;                       // model time of the class clock's 0
  double moments[2] = {};                 // when the mark crosses the lines in and out, on the class clock
  void (*report)(bool in, double time) = nullptr;  // a contact timed: its line, and the class clock's time
  // Where the device's run starts: the class clock's 0 in the usual step,
  // or where a reload of the page left its clock, step and magnifier.
  double startAt = 0;
  double startStep = 0;  // 0: the usual
  bool startMagnified = false;
  bool started = false;  // the run has started at the place; until then it stands where it is to start
  void (*keep)() = nullptr;  // after each key of the device's: where it stands, kept for a reload
  bool released = false; // the teacher has released the model's times to the devices
  bool refusalTold = false;  // a key that does nothing here has said so
  // A device observing a real transit for a class (with `observing`): the
  // real sky's disc at its place (RealSkyAsked's one place), its clock in
  // UT to the second; `startAt` is then the real sky's model time.
  bool sky = false;
  void (*reportSky)(int contact, double jdUt) = nullptr;  // a contact timed: which (0 to 3, I to IV), and its UT
  void (*renameSky)() = nullptr;  // "i": the contact just timed is the next of the four
  double dropSeconds = 0;  // how long the black drop joins Venus to the rim about II and III; 0: none
};
extern ClassHooks Class;
// True on the projector of a class: its pages are there.
bool ClassRuns();
// True on the projector of a class that it serves (--class, not
// --class-results): the teacher's keys are there.
bool ClassServes();
// True on a device that observes for a class.
bool ObservesForAClass();
// True on a device that observes a real transit for a class.
bool ObservesTheSkyForAClass();
// "i" there: the contact just timed is another.
void RenameSkyContact();
// The decimals of the time shown: on a device that observes for a class
// as many as its step needs (up to kMostShownDecimals), so that the time
// on the screen is the time a contact sends; else one.
constexpr int kMostShownDecimals = 4;
int ShownDecimals();
// The shown time t as the time line writes it, before the language's
// decimal sign: what a class's contact sends.
std::string ShownTimeDigits();
// "t": the contact the mark makes now to the class, at the time on the
// screen, with the line whose crossing is nearer in time (where the mark
// crosses both within a step or two, the nearer line in space can be the
// other).
void ReportContact();
// A device that observes for a class: its view, whatever the options
// gave (at the run setup), and its model and clock (at each start).
void SetUpClassView();
void SetUpClassRun();
// A device that observes for a class starts held in single steps: its
// first picture, at the class clock's 0, stands until the student's first
// key (the run starts on a cleared screen).
void ShowClassStart();
// "j", "k": the class's pages.
void ShowJoinPage();
void ShowResultsPage();
// "l", "o": the teacher's keys of a class, each said on the screen.
void ToggleClassLock();
void ReleaseModelTimes();
// "f", "y": a fresh class code; one late student into the closed class.
void FreshClassCode();
void LetOneStudentIn();

// ---- Pages over the animation (Pages.cpp) -----------------------------------

// Shows a page by `show`, with `shown` its flag; keys typed before it are
// dropped.
void ShowPage(bool& shown, void (*show)());
// True while a page stands over the animation.
bool AnyPageShown();
// A tick while a page is shown: true while it stays; when it goes, the
// present moment is drawn again.
bool PageStays();

// ---- Pictures and recordings (Saving.cpp, RecordingKey.cpp) ----------------

// "s": the screen as the next numbered BMP, with the page of contacts its
// CSV beside it; both or neither.
void SaveNextPicture();
// "a": starts a recording to the next numbered GIF, or ends the one running.
void ToggleRecording();
// The first picture number after `after` under which neither the picture
// nor its CSV stands yet, so that no earlier file is replaced.
int FreePictureNumber(int after);
// The first recording number after `after` under which no GIF stands yet.
int FreeRecordingNumber(int after);
// The picture file name for a count: base, two digits (three from 100 on),
// and the extension.
std::string PictureFileName(const std::string& base, int count, const char* extension = "bmp");

// ---- The run to the next transit (NextTransit.cpp) --------------------------

// "n": sets up the run, in the direction time runs, to a few days before the
// Earth's centre next meets the shadow.
void StartJump();
// How many days before the centre meets the shadow that run stops, for an
// Earth of this radius in world units: the observer's first crossing comes
// after it.
double JumpLead(double earthRadius);
// One picture of that run; the last lands on its moment and hands the clock
// back to single steps of the step it had.
void JumpStep();

// ---- Contacts -------------------------------------------------------------

// Distances from the lines at model time t, in the sidereal frame.
ContactGeometry ContactGeometryAt(double t);
// The same for any observer, whatever the run's.
ContactGeometry ContactGeometryOf(const ObserverModel& observer, double t);
// The run's own observer: its sizes and its mark's start.
ObserverModel RunObserver();
// True when the Earth's centre is in the shadow at model time t.
bool CentreInShadow(double t);
bool CentreInShadowOf(const ObserverModel& model, double t);
// Forgets every crossing: a (re)start.
void ResetContacts();
// Records the crossings between model times t0 and t1 (either order), each
// once however often the clock passes it.
void RecordContacts(double t0, double t1);
// What the clock on the screen reads at a model time: the shown time now,
// less the model time gone by since.
double ShownTime(double modelTime);
// The model time at which the Earth's centre next meets the shadow, going
// the way time runs (entering it forwards, leaving it backwards).
double NextTransitStart(double from, int direction);
double NextTransitStartOf(const ObserverModel& model, double from, int direction);
// The transits that the recorded crossings of the centre make up.
std::vector<Transit> Transits();
// One row per recorded crossing of the observer.
std::vector<Measurement> Measurements();
// The page of contacts in full, or without its blank lines and its last
// line, for the smallest screens.
enum class PageDetail { Full, Compact };
// Adds `text` to a page's lines, a line for each of its lines.
void AddLines(std::vector<std::string>& lines, const std::string& text);
// The page of contacts as text lines, and as CSV for a saved picture.
std::vector<std::string> ContactTableLines(PageDetail detail = PageDetail::Full);
std::string ContactsCsv();
// The same in the real sky (RealSkyContacts.cpp): the contacts of the
// transit nearest the clock, and with two places the Sun's distance in km.
std::vector<std::string> RealSkyContactLines(PageDetail detail = PageDetail::Full);
std::string RealSkyContactsCsv();
// Whole kilometres in groups of three, SI style: "149 597 871".
std::string Kilometres(double km);
// The same as a spreadsheet takes it pasted: tab-separated, in the
// language's decimal sign.
std::string ContactsTsv();
// What Ctrl+C copies where a window copies: the page of contacts' table,
// nothing elsewhere.
std::string CopiedText();
// Shows the page of contacts in a size that fits the screen.
void ShowContactTable();

// ---- Help -----------------------------------------------------------------

// The --help text: synopsis, options, the options file, keys, pictures.
std::string UsageText(const std::string& program, const std::string& version);
// The lines of the page of keys.
std::vector<std::string> HelpPageLines();
// True when lines fit on the screen as a page at some font size.
bool PageFits(const std::vector<std::string>& lines);
// Shows lines as a text page in the largest font that fits the screen.
void ShowPageOfLines(const std::vector<std::string>& lines);
// Shows the page of keys.
void ShowHelpPage();

// ---- Run setup ------------------------------------------------------------

// Once per program run: picture base name, palette, display options.
void SetupRun();
// Reads the display options from the file named by the first argument.
void ReadOptionsFile();

}  // namespace Simulation
