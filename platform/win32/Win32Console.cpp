// A windowed Windows program has no console: started from one, it borrows
// it for its messages (--help, --version, errors).  Its command line is
// read in UTF-16 and handed on in UTF-8, whatever the system's code page.
#include "platform/Process.h"

#include "platform/win32/WindowsApi.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// True when the handle is a stream someone set up (a file, a pipe).
bool IsSet(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void UseParentConsole() {
  if (IsSet(STD_OUTPUT_HANDLE) && IsSet(STD_ERROR_HANDLE)) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) return;
  // The program's texts are UTF-8; the console shows them so while the
  // program runs, and gets its own code page back at the end.
  static const UINT previous = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  std::atexit([] { SetConsoleOutputCP(previous); });
  if (!IsSet(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
  if (!IsSet(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
}

std::vector<std::string> BackendCommandLine(int argc, char** argv) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return {argv, argv + argc};
  std::vector<std::string> line;
  for (int i = 0; i < count; ++i) line.push_back(Utf8Text(words[i]));
  LocalFree(words);
  return line;
}

}  // namespace platform
