// The string input dialog on Windows: modal, its text selected whenever it
// is shown; Esc and the cancel button end the whole program.
#include "EingabeDialog.h"

#include "Grundfenster.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"

#include "platform/win32/WindowsApi.h"

namespace {

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<TEingabeDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      self = reinterpret_cast<TEingabeDialog*>(l);
      SetWindowLongPtrA(dialog, DWLP_USER, l);
      HWND edit = GetDlgItem(dialog, KORBALIND_EINGABE_EDIT);
      SetWindowTextA(edit, self->text.c_str());
      SendMessageA(edit, EM_SETSEL, 0, -1);
      SetFocus(edit);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(w) == IDOK) {
        char buffer[1024] = {};
        GetDlgItemTextA(dialog, KORBALIND_EINGABE_EDIT, buffer, sizeof buffer);
        self->text = buffer;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(w) == IDCANCEL) {  // the cancel button, and Esc
        FensterGraf::Halt();
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

namespace Eingabe {

void CreateDialog() { EingabeDialog = new TEingabeDialog; }

bool AskString(std::string& text) {
  if (EingabeDialog == nullptr) return false;
  HWND owner = FensterGraf::Grundfenster != nullptr ? FensterGraf::Grundfenster->handle() : nullptr;
  const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(KORBALIND_EINGABE_DIALOG), owner,
                                         DialogProcedure, reinterpret_cast<LPARAM>(EingabeDialog));
  if (result != IDOK) return false;
  text = EingabeDialog->text;
  return true;
}

}  // namespace Eingabe
