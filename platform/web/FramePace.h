// The page's pace: which ticks run on a frame of the display.  Ticks run
// where they are due, as the desktop's timer runs them; a tick's 10 ms wait
// moves the next one's moment on (platform/Clock.h), so the model keeps the
// desktop's pace however the frames fall.
#pragma once

#include <functional>

namespace FensterGraf {

// At most this many ticks on one frame: a slow display is caught up with,
// but never at the cost of the page answering.
constexpr int kMostTicksAFrame = 8;

// Further behind than this (a tab in the background, a busy machine), the
// pace starts afresh from the frame instead of catching up: no jump.
constexpr double kLongestBehind = 250;

// Runs `tick` for each tick due by `now` (milliseconds); after a resize at
// least one, which refits the picture before the frame is shown.  Returns
// how many ran.
int RunDueTicks(double now, bool resized, const std::function<void()>& tick);

}  // namespace FensterGraf
