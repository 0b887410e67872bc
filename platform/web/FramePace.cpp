/*
 * Runs the ticks due by a frame, reading the due moment afresh after each, as a tick's wait moves
 * it on.
 */
#include "FramePace.h"

#include "platform/Clock.h"
#include "window/FensterGraf.h"

namespace FensterGraf {

int RunDueTicks(double now, bool resized, const std::function<void()>& tick) {
  double due = platform::NextTickDue();
  // At now = 1000, a tick due at 700 is 300 behind, more than 250, so due becomes 1000.
  if (now - due > kLongestBehind || (resized && due > now)) due = now;
  int ticks = 0;
  for (; ticks < kMostTicksAFrame && due <= now && !Halted; ++ticks) {
    platform::BeginTick(due);
    tick();
    due = platform::NextTickDue();
  }
  return ticks;
}

}  // namespace FensterGraf
