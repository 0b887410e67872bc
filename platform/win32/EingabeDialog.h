// TEingabeDialog on Windows: the input dialog's text, shown by a dialog
// from the program's resources (its label, edit field and two buttons),
// laid out in pixels and painted by EingabeDialog.cpp.
#pragma once

// Resource numbers of the dialog and its controls.
#define KORBALIND_EINGABE_DIALOG 100
#define KORBALIND_EINGABE_EDIT 101
#define KORBALIND_EINGABE_LABEL 102

#ifndef RC_INVOKED
#include "languages/Translation.h"

#include <string>

class TEingabeDialog {
 public:
  std::string text = languages::Tr("Eingabestring");  // shown selected in the edit field
};
#endif
