/*
 * Keeps the arguments and an optional executable path in file-wide variables, and takes names out
 * of paths by string search alone, without asking the file system. SetCommandLine and
 * SetProgramArguments each replace the whole argument list, so the later call wins. The path
 * functions share FileNameStart and ExtensionDot, which keeps their idea of a name and its
 * extension the same.
 */
#include "Process.h"

#include "FileAccess.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <utility>

namespace platform {

namespace {

std::vector<std::string> g_arguments;
std::string g_executableOverride;

#ifdef _WIN32
constexpr const char* kSeparators = "\\/";
#else
constexpr const char* kSeparators = "/";
#endif

// Index where the file name of `path` starts.
std::size_t FileNameStart(const std::string& path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  return slash == std::string::npos ? 0 : slash + 1;
}

// Index of the extension's dot within the file name, or npos.  A leading dot
// (a hidden file such as ".korbalind") starts no extension.
std::size_t ExtensionDot(const std::string& path) {
  const std::size_t start = FileNameStart(path);
  const std::size_t dot = path.find_last_of('.');
  // A dot before the name belongs to a folder: in "/opt/k.d/prog" the dot at 6 lies before the
  // start at 9, so there is no extension.
  if (dot == std::string::npos || dot <= start) return std::string::npos;
  return dot;
}

}  // namespace

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
std::vector<std::string> BackendCommandLine(int argc, char** argv) { return {argv, argv + argc}; }
#endif

void SetCommandLine(int argc, char** argv) {
  g_arguments.clear();
  for (int i = 1; i < argc; ++i) g_arguments.emplace_back(argv[i]);
}

void SetProgramArguments(std::vector<std::string> arguments) { g_arguments = std::move(arguments); }

// The reference is to the list itself, so a later Set call changes what its holder sees.
const std::vector<std::string>& ProgramArguments() { return g_arguments; }

std::string ExecutablePath() {
  if (!g_executableOverride.empty()) return g_executableOverride;
  return RunningExecutablePath();
}

void SetExecutablePathForTests(const std::string& path) { g_executableOverride = path; }

std::string BaseNameWithoutExtension(const std::string& path) {
  const std::size_t start = FileNameStart(path);
  const std::size_t dot = ExtensionDot(path);
  // substr takes a length, not an end: "/opt/a.txt" has start 5 and dot 6, so one character, "a",
  // is taken.
  return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : NameOf(folder);
}

std::string WithExtension(const std::string& path, const std::string& extension) {
  const std::size_t dot = ExtensionDot(path);
  // Only the last extension goes, and the new one comes without its dot: "a.tar.gz" with "txt"
  // gives "a.tar.txt".
  return (dot == std::string::npos ? path : path.substr(0, dot)) + "." + extension;
}

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(2) != 0;
#else
  return isatty(2) != 0;
#endif
}

}  // namespace platform
