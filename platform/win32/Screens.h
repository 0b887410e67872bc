// The monitor the main window fills: the one chosen on the command line, or
// the primary one, and the primary one again when the chosen one is gone.
#pragma once

#include "platform/win32/WindowsApi.h"

namespace FensterGraf {

// The area, in screen pixels, of the monitor the window is to fill now.
RECT TargetArea();

}  // namespace FensterGraf
