// The string input dialog on Windows: modal, on white, in pixel places of
// its own; its buttons carry pictures, the cancel button a hint; its text
// is selected whenever it becomes active; Esc and the cancel button end the
// whole program.
#include "EingabeDialog.h"

#include "Grundfenster.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"
#include "platform/FontFaces.h"
#include "languages/Translation.h"

#include "platform/win32/WindowsApi.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

namespace {

// The client area, and each control's place in it (client pixels).
constexpr int kClientWidth = 336;
constexpr int kClientHeight = 167;
struct Place {
  int id, left, top, width, height;
};
constexpr Place kPlaces[] = {
    {KORBALIND_EINGABE_LABEL, 0, 24, 104, 16},
    {KORBALIND_EINGABE_EDIT, 108, 65, 121, 21},
    {IDOK, 56, 108, 81, 29},
    {IDCANCEL, 208, 108, 89, 29},
};

// Posted when the dialog becomes active: the edit field's text is then
// selected, after the dialog has put the focus back where it was.
constexpr UINT kNaechster = WM_APP + 1;

// What the dialog shown now owns; one dialog is shown at a time.
struct Shown {
  HFONT font = nullptr;       // the dialog's own, for the edit field and the buttons
  HFONT labelFont = nullptr;  // the label's, larger
} g_shown;

HFONT DialogFont(int height) {
  return CreateFontA(-height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     platform::ResolveFontFamily("MS Sans Serif").c_str());
}

// The label's width: its place's, or its text's where the font draws the
// text wider, so that the label stays one line.
int LabelWidth(HWND dialog, int placeWidth) {
  HWND label = GetDlgItem(dialog, KORBALIND_EINGABE_LABEL);
  wchar_t text[128] = {};
  GetWindowTextW(label, text, static_cast<int>(std::size(text)));
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  return std::max(placeWidth, static_cast<int>(size.cx) + 2);
}

// Sizes the dialog to its client area, centres it on the screen and puts
// every control in its place (the fonts set first, for the label's width).
void LayOut(HWND dialog) {
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  for (const Place& place : kPlaces) {
    const int width = place.id == KORBALIND_EINGABE_LABEL ? LabelWidth(dialog, place.width) : place.width;
    SetWindowPos(GetDlgItem(dialog, place.id), nullptr, place.left, place.top, width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The dialog's texts in the program's language; the edit field's from the
// caller.
void SetTexts(HWND dialog, const std::string& edit) {
  SetWindowTextW(dialog, platform::WideText(languages::Tr("Eingabe")).c_str());
  SetDlgItemTextW(dialog, KORBALIND_EINGABE_LABEL, platform::WideText(languages::Tr("String-Eingabe")).c_str());
  SetDlgItemTextW(dialog, IDOK, platform::WideText(languages::Tr("OK")).c_str());
  SetDlgItemTextW(dialog, IDCANCEL, platform::WideText(languages::Tr("Abbruch")).c_str());
  SetDlgItemTextW(dialog, KORBALIND_EINGABE_EDIT, platform::WideText(edit).c_str());
}

void SetFonts(HWND dialog) {
  g_shown.font = DialogFont(11);
  g_shown.labelFont = DialogFont(15);
  for (int id : {KORBALIND_EINGABE_EDIT, IDOK, IDCANCEL}) {
    SendDlgItemMessageA(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(g_shown.font), FALSE);
  }
  SendDlgItemMessageA(dialog, KORBALIND_EINGABE_LABEL, WM_SETFONT, reinterpret_cast<WPARAM>(g_shown.labelFont), FALSE);
}

void FreeFonts() {
  if (g_shown.font != nullptr) DeleteObject(g_shown.font);
  if (g_shown.labelFont != nullptr) DeleteObject(g_shown.labelFont);
  g_shown = {};
}

// The cancel button's hint, shown while the mouse rests on it.
void AddCancelHint(HWND dialog) {
  HWND hint = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
  if (hint == nullptr) return;
  std::wstring text = platform::WideText(languages::Tr("Abbruch des Programmes"));
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V1_SIZE;  // understood by every version of the common controls
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, IDCANCEL));
  tool.lpszText = text.data();
  SendMessageW(hint, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The OK button's picture: a green tick, 18 x 18, its top-left at (x, y).
void DrawTick(HDC dc, int x, int y, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 3, color);
  HGDIOBJ old = SelectObject(dc, pen);
  const POINT tick[] = {{x + 3, y + 9}, {x + 7, y + 13}, {x + 15, y + 4}};
  Polyline(dc, tick, static_cast<int>(std::size(tick)));
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The cancel button's picture: a red prohibition circle over a black
// exclamation mark, 16 x 16, its top-left at (x, y).
void DrawProhibition(HDC dc, int x, int y, COLORREF mark, COLORREF circle) {
  HBRUSH markBrush = CreateSolidBrush(mark);
  const RECT stroke{x + 7, y + 3, x + 9, y + 10}, dot{x + 7, y + 11, x + 9, y + 13};
  FillRect(dc, &stroke, markBrush);
  FillRect(dc, &dot, markBrush);
  DeleteObject(markBrush);
  HPEN pen = CreatePen(PS_SOLID, 2, circle);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, x + 1, y + 1, x + 16, y + 16);
  MoveToEx(dc, x + 4, y + 4, nullptr);
  LineTo(dc, x + 13, y + 13);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// Paints a button: its frame, its picture and its caption side by side,
// greyed when it is disabled, a focus frame when it has the focus.
void DrawButton(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT face = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  if (item.CtlID == IDOK) {  // the default button's dark outline
    FrameRect(dc, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&face, -1, -1);
  }
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

  wchar_t caption[64] = {};
  GetWindowTextW(item.hwndItem, caption, static_cast<int>(std::size(caption)));
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(item.hwndItem, WM_GETFONT, 0, 0)));
  SIZE text{};
  GetTextExtentPoint32W(dc, caption, lstrlenW(caption), &text);
  const int picture = item.CtlID == IDOK ? 18 : 16, gap = 4;
  const int shift = pressed ? 1 : 0;
  const int left = (face.left + face.right - (picture + gap + text.cx)) / 2 + shift;
  const int middle = (face.top + face.bottom) / 2 + shift;
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  if (item.CtlID == IDOK) {
    DrawTick(dc, left, middle - picture / 2, disabled ? grey : RGB(0, 160, 0));
  } else {
    DrawProhibition(dc, left, middle - picture / 2, disabled ? grey : RGB(0, 0, 0), disabled ? grey : RGB(224, 0, 0));
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, disabled ? grey : RGB(0, 0, 0));
  TextOutW(dc, left + picture + gap, middle - text.cy / 2, caption, lstrlenW(caption));
  SelectObject(dc, oldFont);
  if ((item.itemState & ODS_FOCUS) != 0) {
    RECT focus = face;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}

// Whenever the dialog becomes active: the edit field takes the keyboard
// and its whole text is selected, so that typing replaces it.
void Naechster(HWND dialog) {
  HWND edit = GetDlgItem(dialog, KORBALIND_EINGABE_EDIT);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
}

// Cancelling ends the program, and the dialog's own loop with it.
void EscBtnClick(HWND dialog) {
  FensterGraf::Halt();
  EndDialog(dialog, IDCANCEL);
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<TEingabeDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, l);
      SetTexts(dialog, reinterpret_cast<TEingabeDialog*>(l)->text);
      SetFonts(dialog);
      LayOut(dialog);
      AddCancelHint(dialog);
      SetFocus(GetDlgItem(dialog, IDOK));  // the first active control; activation moves on to the edit field
      return FALSE;                        // the focus is set
    case WM_ACTIVATE:
      if (LOWORD(w) != WA_INACTIVE) PostMessageA(dialog, kNaechster, 0, 0);
      return FALSE;
    case kNaechster:
      Naechster(dialog);
      return TRUE;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(w);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(255, 255, 255));
      return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    }
    case WM_DRAWITEM:
      DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(w) == IDOK) {
        wchar_t buffer[1024] = {};
        GetDlgItemTextW(dialog, KORBALIND_EINGABE_EDIT, buffer, static_cast<int>(std::size(buffer)));
        self->text = platform::Utf8Text(buffer);  // the program's text is UTF-8
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(w) == IDCANCEL) {  // the cancel button, and Esc
        EscBtnClick(dialog);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      FreeFonts();
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

namespace Eingabe {

void CreateDialog() {
  // The hint's window class comes from the common controls.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  EingabeDialog = new TEingabeDialog;
}

bool AskString(std::string& text) {
  if (EingabeDialog == nullptr) return false;
  HWND owner = FensterGraf::Grundfenster != nullptr ? FensterGraf::Grundfenster->handle() : nullptr;
  const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(KORBALIND_EINGABE_DIALOG), owner,
                                         DialogProcedure, reinterpret_cast<LPARAM>(EingabeDialog));
  if (result != IDOK) return false;
  text = EingabeDialog->text;
  return true;
}

}  // namespace Eingabe
