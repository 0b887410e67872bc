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

// In the browser no wait may hold the page's only thread.  There the page
// runs a tick once its moment has come, and a wait during the tick moves the
// next tick's moment on instead, counted from this tick's: the pace holds
// however the display's frames fall.  Elsewhere the wait sleeps, and these
// two only keep the moments.
// The tick that runs now was due at `milliseconds`; the next one is due a
// tick's interval after it unless a wait moves it on.
void BeginTick(double milliseconds);
// The moment the next tick is due, on the clock of BeginTick's moments.
double NextTickDue();

// Test seam: replaces the wait (nullptr restores the real one).  The program
// itself never calls this.
using WaitFunction = void (*)(int milliseconds);
void ReplaceWaitForTests(WaitFunction wait);
// Test seam: replaces the monotonic clock (nullptr restores the real one).
using ClockFunction = long long (*)();
void ReplaceClockForTests(ClockFunction clock);

}  // namespace platform
