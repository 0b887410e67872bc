#include "Grundfenster.h"

#include "Screens.h"
#include "Win32Sound.h"
#include "kernel/KernGraf.h"
#include "window/FensterGraf.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <thread>
#include <vector>

namespace {

constexpr char kClassName[] = "KorbalindGrundfenster";
// Message posted when an error box closes: the window takes the keyboard back.
constexpr UINT kBoxClosed = WM_APP + 1;
// The timer that takes the notice away again.
constexpr UINT_PTR kNoticeTimer = 2;

// How many screen pixels across one picture pixel takes.
int PixelScale() { return FensterGraf::ShownPixelScale(); }

// The mouse button of a button message: 0 left, 1 right, 2 middle.
int ButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return 1;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return 2;
    default: return 0;
  }
}

int WidthOf(const RECT& r) { return r.right - r.left; }
int HeightOf(const RECT& r) { return r.bottom - r.top; }

// The key-down table's keys from virtual-key codes.
FensterGraf::Key ToKernelKey(WPARAM virtualKey) {
  using FensterGraf::Key;
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + static_cast<int>(virtualKey - VK_F1));
  }
  switch (virtualKey) {
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    case VK_HOME: return Key::Home;
    case VK_END: return Key::End;
    case VK_PRIOR: return Key::PageUp;
    case VK_NEXT: return Key::PageDown;
    case VK_INSERT: return Key::Insert;
    case VK_DELETE: return Key::Delete;
    case 'C': return Key::C;
    default: return Key::Other;
  }
}

unsigned HeldModifiers() {
  unsigned bits = FensterGraf::NoModifier;
  if (GetKeyState(VK_SHIFT) < 0) bits |= FensterGraf::Shift;
  if (GetKeyState(VK_CONTROL) < 0) bits |= FensterGraf::Ctrl;
  if (GetKeyState(VK_MENU) < 0) bits |= FensterGraf::Alt;
  return bits;
}

void RegisterWindowClass(WNDPROC procedure) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32515));  // IDC_CROSS
  windowClass.hIcon = LoadIconA(windowClass.hInstance, MAKEINTRESOURCEA(1));
  windowClass.lpszClassName = kClassName;
  registered = RegisterClassExA(&windowClass) != 0;
}

// Bit 30 of a key message: the key was down already, held.
bool IsRepeat(LPARAM l) { return (l & (LPARAM{1} << 30)) != 0; }

}  // namespace

TGrundfenster::TGrundfenster()
    : canvas_(WidthOf(FensterGraf::TargetArea()) / PixelScale(), HeightOf(FensterGraf::TargetArea()) / PixelScale()) {
  RegisterWindowClass(&TGrundfenster::Procedure);
  surfaceDc_ = CreateCompatibleDC(nullptr);
  const RECT area = FensterGraf::TargetArea();
  window_ = CreateWindowExA(0, kClassName, KernGraf::ProgramName.c_str(), WS_POPUP | WS_CLIPCHILDREN, area.left,
                            area.top, WidthOf(area), HeightOf(area), nullptr, nullptr, GetModuleHandleA(nullptr), this);
  OnCreate();
}

TGrundfenster::~TGrundfenster() {
  if (KernGraf::DrawCanvas == &canvas_) KernGraf::DrawCanvas = nullptr;
  if (window_ != nullptr) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  if (noticeFont_ != nullptr) DeleteObject(noticeFont_);
  DeleteDC(surfaceDc_);
}

void TGrundfenster::OnCreate() {
  const RECT area = FensterGraf::TargetArea();
  RECT client{};
  GetClientRect(window_, &client);
  const int n = PixelScale();
  canvas_.setClientSize(WidthOf(client) / n, HeightOf(client) / n);
  FensterGraf::AttachCanvas(canvas_, WidthOf(area) / n, HeightOf(area) / n);
  title_ = KernGraf::ProgramName;
  SetWindowTextW(window_, platform::WideText(title_).c_str());
  ResizeSurface(WidthOf(client), HeightOf(client));
  // Modal loops (a dialog, a message box on this thread) dispatch timer
  // messages but do not run the program's own loop: this timer ticks there.
  SetTimer(window_, kModalTick, USER_TIMER_MINIMUM, nullptr);
}

LRESULT CALLBACK TGrundfenster::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TGrundfenster*>(reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TGrundfenster*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return self != nullptr ? self->Handle(message, w, l) : DefWindowProcA(window, message, w, l);
}

LRESULT TGrundfenster::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      const RECT& r = paint.rcPaint;
      BitBlt(dc, r.left, r.top, WidthOf(r), HeightOf(r), surfaceDc_, r.left, r.top, SRCCOPY);
      PaintRecordingSign(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the surface covers every pixel
    case WM_TIMER:
      if (w == kModalTick) OnTimer();
      if (w == kNoticeTimer) {
        KillTimer(window_, kNoticeTimer);
        ShowWindow(notice_, SW_HIDE);
      }
      return 0;
    case WM_CTLCOLORSTATIC:  // the notice: black on white, as the status lines
      SetTextColor(reinterpret_cast<HDC>(w), RGB(0, 0, 0));
      SetBkColor(reinterpret_cast<HDC>(w), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_SIZE:
      canvas_.setClientSize(LOWORD(l) / PixelScale(), HIWORD(l) / PixelScale());
      ResizeSurface(LOWORD(l), HIWORD(l));
      return 0;
    case WM_KEYDOWN:
      if (FensterGraf::IgnoresKey(IsRepeat(l))) return 0;
      OnKey(w);
      return 0;
    case WM_SYSKEYDOWN:
      OnKey(w);
      // Alt+F4 and the like stay the system's; F10 alone opens no menu.
      return w == VK_F10 && GetKeyState(VK_MENU) >= 0 ? 0 : DefWindowProcA(window_, message, w, l);
    case WM_CHAR: {
      if (FensterGraf::Halted || FensterGraf::IgnoresKey(IsRepeat(l))) return 0;
      int character = static_cast<int>(w & 0xFF);
      FensterGraf::OnKeyPressed(character);
      ShowChanges();
      return 0;
    }
    case WM_SYSCHAR:
      return 0;  // a character typed with Alt held queues nothing
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      OnMouse(false, ButtonOf(message), static_cast<short>(HIWORD(l)));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      OnMouse(true, ButtonOf(message), static_cast<short>(HIWORD(l)));
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse (a box, the task switcher): the
      // press held ends without a click.
      if (reinterpret_cast<HWND>(l) != window_) clicks_.Cancel();
      return 0;
    case WM_DISPLAYCHANGE: {
      bool forgotten = false;
      CoverArea(FensterGraf::TargetArea(&forgotten));
      // As on Linux: nothing of the other screen's picture stays; the next
      // one is whole.
      if (forgotten) KernGraf::ClearScreen();
      return 0;
    }
    case WM_CLOSE:
      FensterGraf::Halt();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // logging off or shutting down may go on
    case WM_ENDSESSION:
      // The session ends once this returns, and the program with it: a
      // recording is finished now, as the program's own end finishes it.
      if (w != FALSE) FinishForSessionEnd();
      return 0;
    case kBoxClosed:
      SetForegroundWindow(window_);
      return 0;
    default:
      return DefWindowProcA(window_, message, w, l);
  }
}

void TGrundfenster::ShowNotice(const std::string& text, int x, int y) {
  const int scale = PixelScale();
  if (notice_ == nullptr) {
    notice_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, window_, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  }
  if (noticeFont_ != nullptr) DeleteObject(noticeFont_);
  noticeFont_ = CreateFontW(-std::max(KernGraf::CharHeight * scale * 4 / 5, 8), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                            FIXED_PITCH | FF_MODERN, L"Courier New");
  SendMessageW(notice_, WM_SETFONT, reinterpret_cast<WPARAM>(noticeFont_), FALSE);
  const std::wstring wide = platform::WideText(text);
  SetWindowTextW(notice_, wide.c_str());
  // As large as the text, a little more.
  HDC dc = GetDC(notice_);
  HGDIOBJ old = SelectObject(dc, noticeFont_);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(notice_, dc);
  SetWindowPos(notice_, HWND_TOP, x * scale, y * scale, size.cx + 8, size.cy + 4, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SetTimer(window_, kNoticeTimer, FensterGraf::kNoticeMilliseconds, nullptr);
}

void TGrundfenster::FinishForSessionEnd() {
  FensterGraf::Halt();
  try {
    KernGraf::StopRecording();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", KernGraf::ProgramName.c_str(), error.what());
  }
}

void TGrundfenster::OnKey(WPARAM virtualKey) {
  const FensterGraf::Key key = ToKernelKey(virtualKey);
  FensterGraf::OnKeyDown(key, HeldModifiers());
  if (!FensterGraf::Halted) ShowChanges();
}

void TGrundfenster::OnMouse(bool released, int button, int y) {
  // The window keeps the mouse from a press to its release, so the release
  // comes here wherever it happens and goes to where the press began.
  bool counts = false;
  if (released) {
    counts = clicks_.Release(button);
    if (!clicks_.Holding()) ReleaseCapture();
  } else {
    counts = clicks_.Press(y < FensterGraf::kImageRows * PixelScale(), button);
    SetCapture(window_);
  }
  if (!counts) return;
  FensterGraf::OnMouseDown();
  ShowChanges();
}

void TGrundfenster::OnTimer() {
  // A modal loop opened by the step procedure itself ticks no further step
  // inside it, as a Qt timer does not fire inside its own slot.
  if (FensterGraf::Halted || ticking_) return;
  ticking_ = true;
  const std::string wanted = FensterGraf::WindowTitle();
  if (wanted != title_) {
    title_ = wanted;
    SetWindowTextW(window_, platform::WideText(title_).c_str());
  }
  const std::string error = FensterGraf::RunStepHook();
  ticking_ = false;
  if (!error.empty()) ReportError(error);
  ShowChanges();
  FollowRecording();
  FensterGraf::KeepSounding();
}

RECT TGrundfenster::RecordingSign() const {
  RECT client{};
  GetClientRect(window_, &client);
  const canvas::Rect a = FensterGraf::RecordingSignArea(WidthOf(client));
  return {a.x, a.y, a.x + a.width, a.y + a.height};
}

void TGrundfenster::PaintRecordingSign(HDC dc) {
  if (!KernGraf::Recording()) return;
  const RECT sign = RecordingSign();
  const canvas::DeviceColor c = FensterGraf::kRecordingSignColor;
  HBRUSH fill = CreateSolidBrush(RGB(canvas::RedOf(c), canvas::GreenOf(c), canvas::BlueOf(c)));
  HPEN ring = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
  HGDIOBJ oldBrush = SelectObject(dc, fill);
  HGDIOBJ oldPen = SelectObject(dc, ring);
  Ellipse(dc, sign.left + 1, sign.top + 1, sign.right - 1, sign.bottom - 1);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(ring);
  DeleteObject(fill);
}

void TGrundfenster::FollowRecording() {
  if (!sign_.Changed()) return;
  const RECT sign = RecordingSign();
  InvalidateRect(window_, &sign, FALSE);
}

void TGrundfenster::ReportError(const std::string& message) {
  // The box runs on a thread of its own, so the animation goes on behind it
  // and no tick runs inside a tick; the box takes the keyboard and gives it
  // back when it closes.
  std::thread([window = window_, message, title = KernGraf::ProgramName] {
    MessageBoxW(nullptr, platform::WideText(message).c_str(), platform::WideText(title).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
    PostMessageA(window, kBoxClosed, 0, 0);
  }).detach();
}

void TGrundfenster::CoverArea(const RECT& area) {
  const int n = PixelScale();
  KernGraf::ScreenWidth = WidthOf(area) / n;
  KernGraf::ScreenHeight = HeightOf(area) / n;
  canvas_.ensureSize(KernGraf::ScreenWidth, KernGraf::ScreenHeight);
  SetWindowPos(window_, HWND_TOP, area.left, area.top, WidthOf(area), HeightOf(area), SWP_NOACTIVATE);
}

void TGrundfenster::ResizeSurface(int width, int height) {
  if (width <= 0 || height <= 0 || (width == surface_.width() && height == surface_.height())) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the picture lies
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(surfaceDc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return;  // keeps the old surface
  SelectObject(surfaceDc_, bitmap);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = bitmap;
  surface_.Attach(static_cast<canvas::Pixel*>(bits), width, height, canvas_);
  InvalidateRect(window_, nullptr, FALSE);
}

void TGrundfenster::ShowChanges() {
  const std::vector<canvas::Rect> changed = surface_.CopyChanges(canvas_);
  if (changed.empty()) return;
  // Each changed box is put on the window at once: an update region would
  // be painted as the one box around them all, which the long shadow lines
  // make nearly the whole screen.
  HDC dc = GetDC(window_);
  const RECT sign = RecordingSign();
  bool overSign = false;
  for (const canvas::Rect& r : changed) {
    BitBlt(dc, r.x, r.y, r.width, r.height, surfaceDc_, r.x, r.y, SRCCOPY);
    const RECT box{r.x, r.y, r.x + r.width, r.y + r.height};
    RECT both;
    overSign = overSign || IntersectRect(&both, &box, &sign) != 0;
  }
  if (overSign) PaintRecordingSign(dc);
  ReleaseDC(window_, dc);
}
