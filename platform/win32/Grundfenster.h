// TGrundfenster on Windows: the one full-screen popup window.  Its picture
// lives in the offscreen canvas; the changed parts are copied (enlarged when
// the picture is scaled) into a DIB section of the window's size, from which
// WM_PAINT repaints, so a window that was covered shows its picture again.
#pragma once

#include "canvas/Canvas.h"

#include "platform/win32/WindowsApi.h"
#include "window/FensterGraf.h"
#include "window/Surface.h"

#include <string>

class TGrundfenster {
 public:
  // The timer that ticks while a modal loop runs in place of the program's
  // own; the program's loop ticks by itself and passes its messages by.
  static constexpr UINT_PTR kModalTick = 1;

  TGrundfenster();
  ~TGrundfenster();
  TGrundfenster(const TGrundfenster&) = delete;
  TGrundfenster& operator=(const TGrundfenster&) = delete;

  // Runs on every tick: keeps the title up to date and calls StepHook; does
  // nothing inside a tick.
  void OnTimer();
  // Shows `text` for a moment with its top left at picture pixel (x, y).
  void ShowNotice(const std::string& text, int x, int y);
  // Copies the parts of the picture that changed since the last call to the
  // window's surface and has them repainted.
  void ShowChanges();
  // The window covers `area` (screen pixels) from now on.
  void CoverArea(const RECT& area);

  HWND handle() const { return window_; }
  canvas::Canvas& canvas() { return canvas_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  // Runs while the window is created: sizes, surface, title, colours.
  void OnCreate();
  // A key went down: its code from the key-down table, or Ctrl+C.
  void OnKey(WPARAM virtualKey);
  // A mouse button (0 left, 1 right, 2 middle), pressed or released at row
  // y of the window.
  void OnMouse(bool released, int button, int y);
  // The session ends (logging off, shutting down): the program halts, and
  // a recording under way is finished before the system ends the process.
  void FinishForSessionEnd();
  // Shows an error in a box that does not stop the animation.
  void ReportError(const std::string& message);
  // Makes the surface the window's size and copies the whole picture in.
  void ResizeSurface(int width, int height);
  // Where the recording's sign stands, in window pixels.
  RECT RecordingSign() const;
  // Paints the recording's sign over the picture, while one runs.
  void PaintRecordingSign(HDC dc);
  // Shows or takes away the recording's sign when a recording began or ended.
  void FollowRecording();

  canvas::Canvas canvas_;
  HWND window_ = nullptr;
  HDC surfaceDc_ = nullptr;         // the window's picture, as painting shows it
  HBITMAP bitmap_ = nullptr;        // the surface's pixels
  FensterGraf::Surface surface_{FensterGraf::Surface::Order::Picture};
  FensterGraf::ClickRouting clicks_;  // where the press of the button now held began
  std::string title_;               // the title last set
  bool ticking_ = false;            // a tick runs now
  FensterGraf::RecordingSignWatch sign_;
  HWND notice_ = nullptr;           // a saved picture's name over the picture; made when first shown
  HFONT noticeFont_ = nullptr;
};
