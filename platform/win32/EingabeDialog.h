// TEingabeDialog on Windows: the input dialog's text, shown by a dialog
// from the program's resources (its label, edit field and two buttons).
#pragma once

// Resource numbers of the dialog and its edit field.
#define KORBALIND_EINGABE_DIALOG 100
#define KORBALIND_EINGABE_EDIT 101

#ifndef RC_INVOKED
#include <string>

class TEingabeDialog {
 public:
  std::string text = "Eingabestring";  // shown selected in the edit field
};
#endif
