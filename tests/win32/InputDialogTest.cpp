// The input dialog on Windows, looked at while it is shown: its size and
// places in pixels, its fonts, its white body, its button pictures, the
// cancel button's hint, the text selected at every activation, and the two
// ways out.
#include "ModalLoop.h"

#include "window/Eingabe.h"
#include "window/FensterGraf.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using win32test::After;
using win32test::Pump;
using win32test::ShownDialog;

namespace {

constexpr int kEditId = 101;  // the edit field's and the label's resource numbers
constexpr int kLabelId = 102;

// GetWindowRect answers in screen pixels. MapWindowPoints takes the RECT as two points and moves
// both corners into the dialog's client area, so the result does not depend on where the dialog
// stands and can index ClientPixels.
RECT PlaceInClient(HWND dialog, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The handle stays the control's own; just its description is copied. A control that was given no
// font answers null, and the zeroed LOGFONTA then fails the checks.
LOGFONTA FontOf(HWND control) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

// The dialog's client area as it stands on the screen.
std::vector<COLORREF> ClientPixels(HWND dialog, int& width, int& height) {
  RECT client{};
  GetClientRect(dialog, &client);
  width = client.right;
  height = client.bottom;
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  BITMAPINFO info{};
  // The negative height puts the top row first, so pixel (x, y) is at y * width + x, as CountIn
  // reads it. At 32 bits a pixel the rows have no padding.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC copy = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  // GDI may batch drawing calls; without the flush the loop could read the bits before the copy
  // has reached them.
  GdiFlush();
  std::vector<COLORREF> pixels;
  for (int i = 0; i < width * height; ++i) {
    const DWORD bgr = static_cast<const DWORD*>(bits)[i];  // 0x00RRGGBB in the DIB
    // A COLORREF keeps red in its lowest byte, the DIB in its third: 0x00FF0000 in the DIB is pure
    // red and becomes RGB(255, 0, 0), which is 0x000000FF.
    pixels.push_back(RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF));
  }
  // The bitmap has to leave the device context before it can be deleted, and its deletion frees
  // `bits`; the pixels are copied out by then.
  SelectObject(copy, old);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// How many pixels of `r` (client pixels) satisfy `test`.
template <typename Test>
int CountIn(const std::vector<COLORREF>& pixels, int width, const RECT& r, Test test) {
  // The right and bottom edges are exclusive, as usual for a RECT. Nothing is clipped, so `r` must
  // lie inside the client area.
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) n += test(pixels[static_cast<std::size_t>(y) * width + x]) ? 1 : 0;
  }
  return n;
}

// A tooltip is a top-level window owned by the dialog, hence the search among the desktop's
// windows by class and then by owner. A control without a hint leaves `text` empty, and the result
// is an empty string.
std::string HintOf(HWND dialog, HWND control) {
  for (HWND w = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); w != nullptr;
       w = FindWindowExA(nullptr, w, TOOLTIPS_CLASSA, nullptr)) {
    if (GetWindow(w, GW_OWNER) != dialog) continue;
    char text[128] = {};
    TOOLINFOA tool{};
    // The shorter first layout of the structure is accepted by older and newer common controls
    // alike.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageA(w, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    if (text[0] != '\0') return text;
  }
  return {};
}

// EM_GETSEL gives the end as one past the last selected character, so "Eingabestring" is wholly
// selected at 0 and 13. The focus counts too, because typing replaces the selection only in the
// field that has it.
bool WholeTextSelected(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return GetFocus() == edit && start == 0 && end == static_cast<DWORD>(GetWindowTextLengthA(edit));
}

}  // namespace

// AskString blocks in its modal loop, so the checks are scheduled first and run inside it.
// `looked` shows that they did run; otherwise a dialog that closed early would pass unexamined.
TEST(InputDialogTest, StandsInItsPlacesOnWhiteWithPicturesAndHint) {
  bool looked = false;
  After(300ms, [&] {
    HWND dialog = ShownDialog();
    ASSERT_NE(dialog, nullptr);
    looked = true;
    // Lets the dialog paint itself before its pixels are taken from the screen.
    Pump(300ms, dialog);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 336);
    EXPECT_EQ(client.bottom, 167);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1) << "centred";
    EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1) << "centred";

    struct Control {
      int id;
      RECT place;  // left, top, right, bottom
      int fontHeight;
    };
    // Places are in client pixels. A negative font height measures the characters without the
    // internal leading: at 96 dpi, 8 points are 8 * 96 / 72 = 10.7, so -11, and 11 points are
    // 14.7, so -15.
    const Control controls[] = {
        {kLabelId, {0, 24, 104, 40}, -15},
        {kEditId, {108, 65, 229, 86}, -11},
        {IDOK, {56, 108, 137, 137}, -11},
        {IDCANCEL, {208, 108, 297, 137}, -11},
    };
    for (const Control& c : controls) {
      SCOPED_TRACE(c.id);
      const RECT r = PlaceInClient(dialog, c.id);
      EXPECT_EQ(r.left, c.place.left);
      EXPECT_EQ(r.top, c.place.top);
      EXPECT_EQ(r.bottom, c.place.bottom);
      if (c.id == kLabelId) {  // as wide as its place, or as its text where that is wider
        EXPECT_GE(r.right, c.place.right);
      } else {
        EXPECT_EQ(r.right, c.place.right);
      }
      const LOGFONTA font = FontOf(GetDlgItem(dialog, c.id));
      EXPECT_EQ(font.lfHeight, c.fontHeight);
      EXPECT_EQ(font.lfWeight, FW_BOLD);
      EXPECT_STREQ(font.lfFaceName, "Arial");
    }

    int width = 0, height = 0;
    const std::vector<COLORREF> pixels = ClientPixels(dialog, width, height);
    ASSERT_EQ(width, 336);
    // The limits leave room for the shades of smoothed edges, yet no colour passes two of these
    // tests.
    const auto white = [](COLORREF c) { return c == RGB(255, 255, 255); };
    const auto dark = [](COLORREF c) { return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80; };
    const auto green = [](COLORREF c) { return GetGValue(c) > 120 && GetRValue(c) < 80 && GetBValue(c) < 80; };
    const auto red = [](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 60 && GetBValue(c) < 60; };
    // The corner right of the label and above the edit field holds no control, so all 5760 pixels
    // must be white.
    EXPECT_EQ(CountIn(pixels, width, {240, 0, 336, 60}, white), 96 * 60) << "the body is white";
    const RECT label = PlaceInClient(dialog, kLabelId);
    EXPECT_GT(CountIn(pixels, width, label, dark), 20) << "the label's black text";
    // One line: the right half of the label holds text too (a label that
    // wrapped would show only "String-" on its first line).
    EXPECT_GT(CountIn(pixels, width, {(label.left + label.right) / 2 + 8, label.top, label.right, label.bottom}, dark),
              20);
    EXPECT_GT(CountIn(pixels, width, PlaceInClient(dialog, IDOK), green), 15) << "the tick on OK";
    EXPECT_GT(CountIn(pixels, width, PlaceInClient(dialog, IDCANCEL), red), 15) << "the red circle on Abbruch";
    EXPECT_EQ(CountIn(pixels, width, PlaceInClient(dialog, IDCANCEL), green), 0);

    EXPECT_EQ(HintOf(dialog, GetDlgItem(dialog, IDCANCEL)), "Abbruch des Programmes");
    EXPECT_EQ(HintOf(dialog, GetDlgItem(dialog, IDOK)), "") << "OK has no hint";
    // Posted, not sent: this step itself runs inside the dialog's loop, which takes up the OK
    // after the step has returned.
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  std::string text;
  EXPECT_TRUE(Eingabe::AskString(text));
  EXPECT_TRUE(looked);
  EXPECT_EQ(text, "Eingabestring");
  EXPECT_FALSE(FensterGraf::Halted);
}

TEST(InputDialogTest, EveryActivationSelectsTheWholeTextForTyping) {
  After(300ms, [&] {
    HWND dialog = ShownDialog();
    ASSERT_NE(dialog, nullptr);
    Pump(200ms, dialog);
    HWND edit = GetDlgItem(dialog, kEditId);
    EXPECT_TRUE(WholeTextSelected(edit)) << "when it is first shown";
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      // A bare caret at 3 and the focus on another control make WholeTextSelected false, so the
      // later success can come only from the activation.
      SendMessageA(edit, EM_SETSEL, 3, 3);  // the user clicked into the text
      SetFocus(GetDlgItem(dialog, IDCANCEL));
      // SetActiveWindow works just on windows of the calling thread, so the test brings a window
      // of its own to take the activation away.
      HWND other = CreateWindowExA(0, "STATIC", "elsewhere", WS_POPUP | WS_VISIBLE, 0, 0, 80, 80, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
      SetActiveWindow(other);
      Pump(150ms, dialog);
      ASSERT_NE(GetActiveWindow(), dialog);
      SetActiveWindow(dialog);
      Pump(150ms, dialog);
      EXPECT_TRUE(WholeTextSelected(edit)) << "when it is active again";
      DestroyWindow(other);
    }
    SetWindowTextW(edit, L"J\u00FCrgen \u0141\u00F3d\u017A");  // beyond the system's code page
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  std::string text;
  EXPECT_TRUE(Eingabe::AskString(text));
  // The literal is split before "d" because a hex escape takes in every hex digit that follows,
  // and "d" is one. U+0141 arrives as the two bytes C5 81.
  EXPECT_EQ(text, "J\xC3\xBCrgen \xC5\x81\xC3\xB3" "d\xC5\xBA") << "the program's text is UTF-8";
}

TEST(InputDialogTest, EscAndTheCancelButtonEndTheProgram) {
  struct Way {
    const char* name;
    void (*take)(HWND dialog);
  };
  // Esc is posted to the edit field, where the focus would be, so it has to pass through the
  // loop's dialog key handling; the click goes to the button itself.
  const Way ways[] = {
      {"Esc", [](HWND dialog) { PostMessageA(GetDlgItem(dialog, kEditId), WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"a click on Abbruch", [](HWND dialog) { PostMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // The flag is global and the first way sets it; left standing, it would let the second way
    // pass without doing anything.
    FensterGraf::Halted = false;
    After(300ms, [&] {
      HWND dialog = ShownDialog();
      ASSERT_NE(dialog, nullptr);
      way.take(dialog);
    });
    std::string text = "unchanged";
    EXPECT_FALSE(Eingabe::AskString(text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(FensterGraf::Halted);
    // FindWindowA finds hidden windows as well, so null means that the window is gone.
    EXPECT_EQ(ShownDialog(), nullptr);
  }
  FensterGraf::Halted = false;
}
