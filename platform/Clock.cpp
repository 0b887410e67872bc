#include "Clock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {

void SleepPast(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto span = std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
  // "More than" the span: the first reading strictly past it ends the wait.
  while (Clock::now() - start <= span) {
    std::this_thread::sleep_until(start + span + std::chrono::microseconds(50));
  }
}

WaitFunction g_wait = nullptr;

}  // namespace

void WaitMilliseconds(int milliseconds) {
  if (g_wait != nullptr) {
    g_wait(milliseconds);
    return;
  }
  SleepPast(milliseconds);
}

long long MonotonicMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SkipWaits() {
  g_wait = [](int) {};
}

void ReplaceWaitForTests(WaitFunction wait) { g_wait = wait; }

}  // namespace platform
