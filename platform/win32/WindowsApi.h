// The Windows API for the backend, without the macros that would rename the
// program's own functions (Eingabe::CreateDialog, KernGraf::DrawText).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateDialog
#undef DrawText
