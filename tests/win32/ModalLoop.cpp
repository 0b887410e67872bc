/*
 * Runs a step inside whichever loop dispatches this thread's messages, by way of a timer without a
 * window: After files the step under the timer's id, and RunStep takes it out and calls it.
 */
#include "ModalLoop.h"

#include <map>
#include <utility>

namespace win32test {

namespace {

std::map<UINT_PTR, std::function<void()>> g_steps;  // by timer

void CALLBACK RunStep(HWND, UINT, UINT_PTR timer, DWORD) {
  // A Windows timer repeats until it is killed.
  KillTimer(nullptr, timer);
  auto found = g_steps.find(timer);
  if (found == g_steps.end()) return;
  // Taken out before the call, since the step may itself call After or Pump and so change the map.
  const std::function<void()> step = std::move(found->second);
  g_steps.erase(found);
  step();
}

}  // namespace

void After(std::chrono::milliseconds delay, std::function<void()> step) {
  const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(delay.count()), RunStep);
  g_steps[timer] = std::move(step);
}

void Pump(std::chrono::milliseconds time, HWND dialog) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (dialog != nullptr && IsDialogMessageA(dialog, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(5);
  }
}

HWND ShownDialog() { return FindWindowA("#32770", "Eingabe"); }

}  // namespace win32test
