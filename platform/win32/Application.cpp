// The application on Windows: the message loop with its tick, Ctrl+C from
// a console, the timer resolution, and halting the program.
#include "EingabeDialog.h"
#include "Grundfenster.h"
#include "Screens.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"

#include "platform/win32/WindowsApi.h"

#include <chrono>

namespace FensterGraf {

namespace {

// A tick runs at most once a millisecond, as a 1 ms timer would fire.
constexpr auto kTickInterval = std::chrono::milliseconds(1);

bool g_fineTimer = false;  // timeBeginPeriod(1) is in force

// How long a closed console waits for the program to end; the system ends
// the process after five seconds.
constexpr DWORD kConsoleCloseWaitMilliseconds = 4500;

// Ctrl+C or Ctrl+Break in the console the program was started from, or
// the console closed: the window is closed on its own thread, so the
// shut-down steps run as for any other ending.  A closed console ends the
// process once this returns: it waits for the program to end first (the
// system allows a few seconds).
BOOL WINAPI OnConsoleBreak(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  if (Grundfenster == nullptr) return FALSE;
  PostMessageA(Grundfenster->handle(), WM_CLOSE, 0, 0);
  if (event == CTRL_CLOSE_EVENT) Sleep(kConsoleCloseWaitMilliseconds);  // the program's end ends this thread
  return TRUE;
}

}  // namespace

bool OpenApplication(int&, char**) {
  // Screen pixels are picture pixels, also where Windows scales the desktop.
  SetProcessDPIAware();
  // Sleeps of a millisecond last a millisecond, not a 15.6 ms system tick.
  g_fineTimer = timeBeginPeriod(1) == TIMERR_NOERROR;
  SetConsoleCtrlHandler(OnConsoleBreak, TRUE);
  return true;
}

void CreateMainWindow() { Grundfenster = new TGrundfenster; }

void ShowNotice(const std::string& text, int x, int y) {
  if (Grundfenster != nullptr) Grundfenster->ShowNotice(text, x, y);
}

// The window has no accessible object of its own yet: a screen reader
// reads its title only, and what is said is kept (LastAnnounced) for none.
void SayToScreenReader(const std::string&) {}

// The window's drawn page reads as it is, at the screen's size.
void ShowTextPageLines(const std::vector<std::string>&, int) {}
void HideTextPageLines() {}

bool MainWindowActive() {
  return Windowless || (Grundfenster != nullptr && GetForegroundWindow() == Grundfenster->handle());
}

int RunEventLoop() {
  if (Grundfenster == nullptr || Halted) return 0;
  HWND window = Grundfenster->handle();
  Grundfenster->CoverArea(TargetArea());
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  using Clock = std::chrono::steady_clock;
  Clock::time_point nextTick = Clock::now();
  while (!Halted) {
    MSG message;
    while (!Halted && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) Halt();
      if (message.message == WM_TIMER && message.wParam == TGrundfenster::kModalTick && message.hwnd == window) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (Halted) break;
    const Clock::time_point now = Clock::now();
    if (now >= nextTick) {
      nextTick = now + kTickInterval;
      Grundfenster->OnTimer();
      continue;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextTick - now).count();
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(wait), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  return 0;
}

void Halt() { Halted = true; }

void CloseApplication() {
  delete Eingabe::EingabeDialog;
  Eingabe::EingabeDialog = nullptr;
  delete Grundfenster;
  Grundfenster = nullptr;
  SetConsoleCtrlHandler(OnConsoleBreak, FALSE);
  if (g_fineTimer) timeEndPeriod(1);
  g_fineTimer = false;
}

}  // namespace FensterGraf
