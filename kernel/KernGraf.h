// kernel/ - the drawing kernel every program draws with.  It draws on the
// canvas (canvas/), hands pictures to the recorder (recording/), and reaches
// the window through the window module (window/).
//
// KernGraf - the drawing kernel.
//
// Holds the kernel's state (the drawing surface, screen and character sizes,
// the two procedure hooks, the colour table with its sixteen colour-index
// variables, the fill and text state) and the drawing primitives every
// program draws with: colours, shapes, text, file tests, picture saving, the
// millisecond wait and the start-up call InitGraphics.
//
// All drawing goes to DrawCanvas in logical colours, looked up in ColorTable
// at the moment of drawing.  Everything runs on the window's one thread.
#pragma once

#include "canvas/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace canvas {
class Canvas;
}

namespace KernGraf {

using canvas::DeviceColor;
using canvas::Point;

// A parameterless procedure, as held by the hooks.
using Procedure = void (*)();

// The logical-to-device colour table, indexed from -1 to 255.  Indexes
// outside that range read as black and cannot be written.
class ColorTableType {
 public:
  static constexpr int kFirst = -1;
  static constexpr int kLast = 255;
  DeviceColor operator[](int index) const { return InRange(index) ? entries_[index + 1] : canvas::kBlack; }
  void Set(int index, DeviceColor color) {
    if (InRange(index)) entries_[index + 1] = color;
  }
  void Clear() { entries_.fill(canvas::kBlack); }
  static constexpr bool InRange(int index) { return index >= kFirst && index <= kLast; }

 private:
  std::array<DeviceColor, kLast - kFirst + 1> entries_{};
};

// Outline style of FillBar and FillPolygon.
enum class BorderStyle : std::uint8_t { Solid, Clear };

// ---- Kernel state --------------------------------------------------------

extern canvas::Canvas* DrawCanvas;  // the main window's surface; set by OnCreate
extern int ScreenWidth;               // whole screen, taken once by OnCreate
extern int ScreenHeight;
extern int CharWidth;                 // size of "T" in the current font
extern int CharHeight;

extern Procedure StartHook;  // the user program's start procedure
extern Procedure StepHook;   // called by the window on every tick
// The user program's picture in words, for a window that tells screen
// readers what is shown; asked at most once a second.
using Describer = std::string (*)();
extern Describer DescribeHook;
// What the user program offers to copy (Ctrl+C in a window that copies
// rather than ends): text, empty when there is nothing.
extern Describer CopyHook;

extern std::string ProgramName;  // executable's base name: the window title
extern std::string StatusText;   // appended to the title when not empty

extern ColorTableType ColorTable;
extern bool ColorMode;  // true: colour drawing; false: monochrome

// The sixteen colour-index variables (logical colours).
extern int ColorBlack, ColorBlue, ColorGreen, ColorCyan, ColorRed, ColorMagenta, ColorBrown, ColorLightGray,
    ColorDarkGray, ColorLightBlue, ColorLightGreen, ColorLightCyan, ColorLightRed, ColorLightMagenta,
    ColorYellow, ColorWhite;

// Fill state chosen by SetFill.
extern DeviceColor FillColorValue;
extern BorderStyle FillBorderStyle;
extern int BorderColor;

// Text state.
extern std::uint8_t TextAlignH;  // 0 left, 1 centre, 2 right
extern std::uint8_t TextAlignV;  // 0 bottom, 1 centre, 2 top
extern int TextBackground;       // logical colour, or -1 for transparent
extern int TextCursorX;          // where WriteTextLine writes next
extern int TextCursorY;

// ---- Module life ----------------------------------------------------------

// Gives every variable above its start value.
void StartUp();
// Releases the module's texts.
void ShutDown();

// The hook's default: does nothing.
void NoOpHook();
// The program's name: the description of a program that gives none.
std::string NameOnly();
// The copy hook's default: nothing to copy.
std::string Nothing();

// ---- Colour table ---------------------------------------------------------

// Stores in ColorTable[Index] the colour the display produces for
// Scale*Red + 256*Scale*Green + 65536*Scale*Blue.
void SetRGBColor(int Index, int Scale, int Red, int Green, int Blue);
// Loads the 16-colour standard palette into all 256 entries, numbers the
// colour-index variables 0 to 15 and makes white the text background.
void LoadStandardPalette();

// ---- Shapes and fills -----------------------------------------------------

// Fills the screen-sized area with the window colour and empties StatusText.
void ClearScreen();
// Last column and last row of the client area.
int MaxX();
int MaxY();
// Line from (X1, Y1) to (X2, Y2), end point excluded; leaves the pen colour set.
void DrawLine(int X1, int Y1, int X2, int Y2, int Color);
// Chooses fill colour (scaled by Intensity), border style and border colour.
void SetFill(int Intensity, int Color, int Border);
// Filled rectangle Width x Height at (X, Y), with an outline when solid.
void FillBar(int X, int Y, int Width, int Height);
// Filled closed polygon through the first Count points.
void FillPolygon(int Count, const Point* Points);

// ---- Text and fonts -------------------------------------------------------

// Value as text: Format packs width w and decimals d as w.d.
std::string FormatReal(double Value, double Format);
void SetTextAlign(std::uint8_t Horizontal, std::uint8_t Vertical);
void SetTextBackground(int Color);
// Text (UTF-8) aligned around (X, Y) in a logical colour; leaves the font
// colour set.  Any script the font covers is drawn as written.
void DrawText(int X, int Y, const std::string& Text, int Color);
// The texts drawn since the screen was last cleared, in order, with the
// row each stands on (at most kTextsKept, the last): a page drawn whole,
// as words for a screen reader.
struct DrawnText {
  int y;
  std::string text;
};
constexpr std::size_t kTextsKept = 2000;
extern std::vector<DrawnText> TextsSinceClear;
// How many characters DrawText draws of Text: a text's width in the fixed
// fonts is this times CharWidth.
std::size_t TextLength(const std::string& Text);
// Font face, size in points, and bold when Bold is 1.
void SetFont(const std::string& Name, int Size, int Bold);
void MoveTextCursor(int X, int Y);
// Writes one line at the text cursor and moves the cursor to the next line.
void WriteTextLine(const std::string& Text);

// ---- Keyboard queue -------------------------------------------------------

// Takes the oldest key code from the queue; 0 when the queue is empty.
int ReadKeyCode();
// True when a key code is waiting.
bool KeyAvailable();

// ---- Files, pictures, timing, start-up ------------------------------------

// True when Name is not empty and opens for reading.
bool FileExists(const std::string& Name);
// True when anything (a file, a folder, a link) already stands under Name.
bool NameTaken(const std::string& Name);
// Waits until more than Milliseconds have passed; processes no events.
void Delay(int Milliseconds);
// Milliseconds on a monotonic clock, for how long something has stood.
long long Milliseconds();
// Writes a text file whole or not at all; raises an error naming the file
// when it cannot.
void SaveTextFile(const std::string& FileName, const std::string& Text);
// Saves the inclusive rectangle as a BMP file.
void SavePicture(const std::string& FileName, int Left, int Top, int Right, int Bottom);
// The kernel's start-up call: font, cleared window, optional page and picture.
void InitGraphics(bool ShowPage, bool ShowImage, const std::string& FontName, int FontSize, int Bold);

// ---- The window, as a program sees it (Window.cpp) ------------------------

// True while the main window is the active, focused window.
bool WindowActive();
// True once the program's start procedure has run; set by it.
bool Started();
void MarkStarted();
// True while a text page is on the screen; a key or a click takes it away.
bool TextPageShown();
// Takes a shown text page away: the screen is cleared.
void DismissTextPage();
// Shows lines as a text page in a font of FontSize points.
void ShowTextLines(const std::vector<std::string>& Lines, int FontSize);
// True where Ctrl+C copies (the page) rather than ends the program.
bool CtrlCCopies();
// Shows Text for a moment on the window, over the picture at (X, Y), in no
// picture and no recording.
void ShowNotice(const std::string& Text, int X, int Y);
// Says Text to a screen reader, as the picture changes (what it shows now
// that it did not): the window's live region, or its accessible
// description.  Nothing is drawn.
void Announce(const std::string& Text);
// Sounds what a picture shows: a tone of ToneHz (0: none, and the tone
// stops), a tick, a chime (window/Sounds.h).
void Sound(double ToneHz, bool Tick, bool Chime);

// ---- Recording (Recording.cpp) --------------------------------------------

// The pictures go to an animated GIF file, each standing as long as it
// stood on the screen by the monotonic clock (a picture at most every 2
// hundredths of a second), coded on a thread of its own.  A rendered
// recording keeps the lesson's pace instead: 10 ms a tick.  The file stands
// under its name only once the recording has ended well.

// True while a recording runs.
bool Recording();
// Starts recording the pictures to FileName, beginning with the one on the
// screen, at the screen's size: a screen that changes size later is fitted
// into it.  The name is held from the start: false when it is taken
// (another program took it meanwhile).  Raises an error naming the file
// when it cannot.
bool StartRecording(const std::string& FileName);
// The same for pictures rendered without a window: the time is the ticks',
// and the first picture is the one the first tick draws.
void StartRenderedRecording(const std::string& FileName);
// Ends the recording and puts its file in place; raises an error naming
// the file when it could not be written whole (nothing is left then).
void StopRecording();
// Ends the recording and leaves nothing of its file.
void AbandonRecording();
// Called by the window after every tick: hands the picture to the recording
// once 2 hundredths have passed since the last.  An error ends the
// recording, leaves nothing, and is raised.
void RecordTick();

}  // namespace KernGraf
