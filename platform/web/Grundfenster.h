// TGrundfenster in the browser: the page's canvas, which fills the browser
// window in device pixels.  Its picture lives in the offscreen canvas; the
// changed parts are copied (enlarged when the picture is scaled) into a
// surface of the page's size in the browser's byte order, from which they
// are put on the page.
#pragma once

#include "canvas/Canvas.h"
#include "window/FensterGraf.h"
#include "window/Surface.h"

#include <emscripten/html5.h>

#include <string>
#include <vector>

namespace FensterGraf {

// A size in pixels.
struct Size {
  int width;
  int height;
};

// The canvas's size in device pixels, as the page lays it out now.
Size PageSize();

}  // namespace FensterGraf

class TGrundfenster {
 public:
  TGrundfenster();
  ~TGrundfenster();
  TGrundfenster(const TGrundfenster&) = delete;
  TGrundfenster& operator=(const TGrundfenster&) = delete;

  // Runs on every tick: keeps the title up to date and calls StepHook.
  void OnTimer();
  // The page changed size (a resized browser, a turned tablet): the canvas
  // takes the new size, and the screen size follows, as on a changed screen.
  // True when the size changed.
  bool FollowPageSize();
  // Puts the parts of the picture that changed since the last call on the
  // page, and the text alternative when a second has passed.
  void ShowChanges();

  canvas::Canvas& canvas() { return canvas_; }

 private:
  // The window over a picture of this size.
  explicit TGrundfenster(FensterGraf::Size picture);
  // The tab is about to close or reload: a recording is finished first.
  static const char* OnLeaving(int type, const void* reserved, void* window);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* window);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* window);
  // A key went down; true when the program took it, so the browser does not.
  bool Key(const EmscriptenKeyboardEvent& event);
  // A mouse button, pressed or released at CSS row y of the canvas.
  void Mouse(bool released, int button, double y);
  // Shows an error in the page's line; the animation goes on.
  void ReportError(const std::string& message);
  // Makes the surface the page's size and puts the whole picture on it.
  void ResizeSurface(int width, int height);
  // Tells screen readers what is shown, at most once a second.
  void Describe();
  // Each switch's button pressed or not, as its switch stands.
  void ShowSwitches();

  canvas::Canvas canvas_;
  std::vector<canvas::Pixel> pixels_;  // the surface's pixels
  FensterGraf::Surface surface_{FensterGraf::Surface::Order::Page};
  FensterGraf::ClickRouting clicks_;  // where the press of the button now held began
  std::string title_;                 // the title last set
  double describedAt_ = -1;           // when the text alternative was last set (ms)
  std::vector<int> switches_;         // each button's state as the page shows it (-1: not yet)
  FensterGraf::RecordingSignWatch sign_;
};
