// The monitor the main window fills: the one chosen on the command line, or
// the primary one, and the primary one for good once the chosen one is gone.
#pragma once

#include "platform/win32/WindowsApi.h"

namespace FensterGraf {

// The area, in screen pixels, of the monitor the window is to fill now;
// `forgotten` tells whether the chosen one has just gone.
RECT TargetArea(bool* forgotten = nullptr);

}  // namespace FensterGraf
