// Eingabe - the string input dialog: a small modal dialog in which the user
// types one line of text.  Its cancel button ends the whole program.
#pragma once

#include <string>

class TEingabeDialog;  // each window system backend has its own

namespace Eingabe {

extern TEingabeDialog* EingabeDialog;  // created hidden by the program entry

void StartUp();
void ShutDown();

// Creates the dialog, hidden.
void CreateDialog();
// Shows the dialog modally.  True with the entered text when the user
// confirmed; Esc or the cancel button halt the program.
bool AskString(std::string& text);

}  // namespace Eingabe
