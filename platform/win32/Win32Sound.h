// The wave-out device's buffers kept full between soundings (Win32Sound.cpp).
#pragma once

namespace FensterGraf {

// Called on every tick of the window: the buffers the device has played
// filled again, so that a tone sounds on between single steps.
void KeepSounding();

}  // namespace FensterGraf
