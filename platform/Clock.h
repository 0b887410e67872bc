// Waiting on a monotonic clock.  The wait sleeps instead of spinning and lets
// no events through.  Tests that run many steps may replace the wait.
#pragma once

namespace platform {

// Returns once more than `milliseconds` have passed on the monotonic clock.
void WaitMilliseconds(int milliseconds);

// Milliseconds on the monotonic clock, from an arbitrary start.
long long MonotonicMilliseconds();

// Pictures rendered for a file wait for nothing from now on.
void SkipWaits();

// Test seam: replaces the wait (nullptr restores the real one).  The program
// itself never calls this.
using WaitFunction = void (*)(int milliseconds);
void ReplaceWaitForTests(WaitFunction wait);

}  // namespace platform
