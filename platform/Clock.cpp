#include "Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

namespace {

// As a timer of one millisecond ticks: at most once a millisecond.
constexpr double kTickInterval = 1;
// A wait lasts more than its span, and the next tick follows it within the
// tick's interval: half of that on average.
constexpr double kPastAWait = 0.5;

double g_tickDue = 0;  // the moment the tick that runs now was due
double g_nextDue = 0;  // the moment the next one is

void SleepPast(int milliseconds) {
#ifdef __EMSCRIPTEN__
  g_nextDue = std::max(g_nextDue, g_tickDue + std::max(milliseconds, 0) + kPastAWait);
#else
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto span = std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
  // "More than" the span: the first reading strictly past it ends the wait.
  while (Clock::now() - start <= span) {
    std::this_thread::sleep_until(start + span + std::chrono::microseconds(50));
  }
#endif
}

WaitFunction g_wait = nullptr;
ClockFunction g_clock = nullptr;

}  // namespace

void WaitMilliseconds(int milliseconds) {
  if (g_wait != nullptr) {
    g_wait(milliseconds);
    return;
  }
  SleepPast(milliseconds);
}

long long MonotonicMilliseconds() {
  if (g_clock != nullptr) return g_clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void BeginTick(double milliseconds) {
  g_tickDue = milliseconds;
  g_nextDue = milliseconds + kTickInterval;
}

double NextTickDue() { return g_nextDue; }

void SkipWaits() {
  g_wait = [](int) {};
}

void ReplaceWaitForTests(WaitFunction wait) { g_wait = wait; }

void ReplaceClockForTests(ClockFunction clock) { g_clock = clock; }

}  // namespace platform
