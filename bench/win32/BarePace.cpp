// What Win32 and GDI cost at the program's pace, with nothing of the
// program in it: a full-screen window that, tick after tick, sleeps 10 ms
// and repaints one small square a pixel further on.  Its processor share is
// the floor under the Windows program's own (bench/BarePace.cpp is Qt's).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

int g_tick = 0;

RECT Square() { return {100 + g_tick % 500, 100, 103 + g_tick % 500, 103}; }

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      const RECT square = Square();
      FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      // The Sun's yellow in the middle tells the figures the first picture is up.
      RECT client;
      GetClientRect(window, &client);
      SetPixel(dc, client.right / 2, client.bottom / 2, RGB(0xFC, 0xFC, 0x48));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER: {
      Sleep(10);
      RECT both = Square();
      ++g_tick;
      const RECT next = Square();
      UnionRect(&both, &both, &next);
      InvalidateRect(window, &both, FALSE);
      return 0;
    }
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, w, l);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "BarePace";
  RegisterClassA(&windowClass);
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HWND window = CreateWindowExA(0, "BarePace", "bare_pace", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                instance, nullptr);
  SetTimer(window, 1, USER_TIMER_MINIMUM, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
