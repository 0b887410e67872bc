// The screen the main window fills: the one chosen on the command line, or
// the primary one, and the primary one again when the chosen one goes away.
#pragma once

class QScreen;

namespace FensterGraf {

// The screen the window is to fill now.
QScreen* TargetScreen();
// Forgets a screen that went away; true when it was the target.
bool ForgetScreen(QScreen* screen);

}  // namespace FensterGraf
