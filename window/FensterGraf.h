// window/ - what the full-screen window does on every system: the key
// queue, the pages, the clicks, the surface and the tick.  Its system's
// half is a backend's (platform/qt, platform/win32, platform/web); see
// window/Backend.h for what that implements.
//
// FensterGraf - the main window and what hangs on it.
//
// Holds the main window Grundfenster with its tick timer, the key queue that
// the window's key handlers fill, the flags Started and TextPageShown, the
// default file names derived from the executable, the named colours, and the
// picture and text-page display.  The application object and the program's
// halt live here too, since they are the window system's.
#pragma once

#include "canvas/Types.h"

#include <cstddef>
#include <string>
#include <vector>

class TGrundfenster;  // each window system's backend has its own

namespace canvas {
class Canvas;
}

namespace FensterGraf {

// ---- Module state ----------------------------------------------------------

extern TGrundfenster* Grundfenster;     // the main window, once created
extern bool Started;                    // set by the user program's start procedure
extern std::string DefaultTextFile;     // beside the executable, extension "txt"
extern std::string DefaultPictureFile;  // beside the executable, extension "bmp"
extern std::string KeyBuffer;           // pending key codes, oldest first
extern bool TextPageShown;              // a text page is on the screen
extern bool Halted;                     // the program is ending: no tick runs again
extern int PixelScale;                  // screen pixels across one picture pixel (1..4); set before the window is created
extern bool Windowless;                 // pictures rendered for a file with no window; set before the application opens
extern bool CtrlCCopies;                // Ctrl+C copies (the page) instead of ending the program; set by the backend

// Largest enlargement that --scale takes.
constexpr int kMaxPixelScale = 4;
// PixelScale as the window uses it: within 1..kMaxPixelScale.
int ShownPixelScale();

// A button that types a key, for screens without a keyboard (the page's row
// of keys): the key-queue code it types, its text, and what a screen reader
// says for it (empty: its text).
struct KeyButton {
  int code;
  std::string text;
  std::string label;
  bool (*pressed)() = nullptr;  // a switch's state, which the button shows; nullptr: no switch
  bool corner = false;          // in the picture's corner rather than in the row
};
// The program's buttons, set before the main window is created.
extern std::vector<KeyButton> KeyButtons;

// KeyBuffer holds at most this many codes; further ones are dropped.
constexpr std::size_t kKeyBufferCapacity = 255;

// ---- Module life ------------------------------------------------------------

void StartUp();
void ShutDown();

// ---- Colours, fonts, pictures, pages -----------------------------------------

// Writes the sixteen named colours at the indexes the colour variables hold.
void LoadNamedColors();
// Font size in points; face and style stay.
void SetFontSize(int Size);
// Saves the inclusive rectangle of the drawing surface as a BMP file.
void SavePicture(const std::string& FileName, int Left, int Top, int Right, int Bottom);
// Draws a BMP file at (X, Y); the default picture is centred instead.
void ShowPicture(const std::string& FileName, int X, int Y);
// Shows a text file as a page of lines until the next key or click.
void ShowTextFile(const std::string& FileName, int FontSize);
// Shows lines as a text page, as ShowTextFile does with a file's lines.
void ShowTextLines(const std::vector<std::string>& Lines, int FontSize);
// Takes a shown text page away: the screen is cleared.
void DismissTextPage();

// ---- Keyboard and mouse ---------------------------------------------------------

// The keys that the key-down handler knows, independent of the toolkit.
enum class Key {
  Other,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Left, Right, Up, Down, Home, End, PageUp, PageDown, Insert, Delete,
  C,
};
// Modifier bits of a key-down event.
enum Modifier : unsigned { NoModifier = 0, Shift = 1, Ctrl = 2, Alt = 4 };

// The key-queue code of a special key by the key-down table; 0 for none.
int SpecialKeyCode(Key key, unsigned modifiers);
// Key-down: queues the code of a special key, or halts on Ctrl+C.
void OnKeyDown(Key key, unsigned modifiers);
// Key-press of a translated character (0-255); carriage return becomes 23,
// also in `character` itself.
void OnKeyPressed(int& character);
// True for a key the window must let pass unseen: one held down (its
// system's auto-repeat) over a text page, which would take the page away
// the moment it came.
bool IgnoresKey(bool autoRepeat);
// A mouse button event that reaches the handler: dismisses a text page.
void OnMouseDown();
// The picture's image component covers the top rows of the window, this
// many picture rows: a click on it counts when the button is released, a
// click below it when the button is pressed.
constexpr int kImageRows = 1023;

// Where a press and its release count, for a backend that gets both from one
// window: a press over the image component counts at its release, wherever
// the button is released; a press below it counts at once; a release counts
// only for the press it ends.
class ClickRouting {
 public:
  // Button `button` went down `overImage` or below; true when that counts
  // as a click.  A second button while one is held counts for nothing.
  bool Press(bool overImage, int button = 0);
  // Button `button` came up; true when that counts as a click: only the
  // release of the button whose press is held does.
  bool Release(int button = 0);
  // The window lost the mouse (another window took it): the press held
  // counts for nothing.
  void Cancel() { pressed_ = Pressed::None; }
  // True while a press waits for its release.
  bool Holding() const { return pressed_ != Pressed::None; }

 private:
  enum class Pressed { None, OverImage, Below } pressed_ = Pressed::None;
  int button_ = 0;  // the button held
};

// ---- Application and main window ------------------------------------------------

// The screens as "number name WxH+X+Y", " primary" added to the primary one.
std::vector<std::string> ScreenList();
// Makes the screen with this number (from 1) or name the one the window
// fills; otherwise false, and `error` names the screens there are.
bool ChooseScreen(const std::string& which, std::string& error);

// Opens the connection to the window system.  Without a display it prints
// one line to standard error and returns false.
bool OpenApplication(int& argc, char** argv);
// Creates the main window (hidden); its OnCreate runs.
void CreateMainWindow();
// True while the main window is the active, focused window.
bool MainWindowActive();
// Shows the main window full-screen and runs the event loop until the
// window closes or the program halts.  Returns the exit status.
int RunEventLoop();
// Ends the program: the event loop returns at once and no tick runs again.
void Halt();
// Destroys the windows and the application object.
void CloseApplication();

// ---- What every backend's main window does ---------------------------------------

// Makes `canvas` the kernel's drawing surface for a screen of the given size
// in picture pixels: screen and character sizes, the window's font, the
// text cursor and the named colours.
void AttachCanvas(canvas::Canvas& canvas, int screenWidth, int screenHeight);
// The window title: the program's name, and the status text after ": ".
std::string WindowTitle();
// Runs the step hook once, unless the program is halting.  An error it
// raises comes back as its message; empty when none.
std::string RunStepHook();

// The sign that a recording runs: a red disc in the window's top-right
// corner, painted by the window over the picture, so that neither the
// recording nor a saved picture holds it.  Its area in window pixels.
canvas::Rect RecordingSignArea(int windowWidth);
constexpr canvas::DeviceColor kRecordingSignColor = canvas::MakeDeviceColor(220, 0, 0);

// A line of text that the window shows for a moment over the picture, with
// its top left at picture pixel (x, y): a saved picture's name.  Like the
// recording's sign it is in no picture.  A new one replaces the one shown;
// without a window, nothing.  Each backend shows it its own way.
void ShowNotice(const std::string& text, int x, int y);
constexpr int kNoticeMilliseconds = 4000;

// What the program says to a screen reader as the picture changes: kept
// (the last said, and how many were), then given to the window system's
// accessibility (SayToScreenReader, each backend's own).
extern std::string LastAnnounced;
extern int AnnouncedCount;
void Announce(const std::string& text);
void SayToScreenReader(const std::string& text);

// A text page's lines beside its drawing, as text of the window system's
// own where that reads better than the drawing: on a phone, where a page
// of keys or contacts drawn whole on the screen is too small to read, the
// browser's page shows its lines at a readable size that scrolls, and a
// screen reader reads them.  `pixelHeight` is the drawn page's line
// height.  Hidden again when the page goes.  A backend whose drawn page
// is readable does nothing.
void ShowTextPageLines(const std::vector<std::string>& lines, int pixelHeight);
void HideTextPageLines();

}  // namespace FensterGraf
