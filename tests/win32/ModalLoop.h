// Test support for what happens while a modal loop runs: a step to run
// inside it a while from now, and messages pumped from there.
#pragma once

#include "platform/win32/WindowsApi.h"

#include <chrono>
#include <functional>

namespace win32test {

// Runs `step` once, `delay` from now, from whichever loop then dispatches
// this thread's messages.
void After(std::chrono::milliseconds delay, std::function<void()> step);
// Handles this thread's messages for `time`, as a dialog's loop would.
void Pump(std::chrono::milliseconds time, HWND dialog = nullptr);
// The input dialog on the screen now, or null.
HWND ShownDialog();

}  // namespace win32test
