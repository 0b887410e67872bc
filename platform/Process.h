// What the process knows about itself: its command-line arguments, the path
// of its executable, and the names derived from that path.
#pragma once

#include <string>
#include <vector>

namespace platform {

// A windowed program started from a console writes its output there; a
// program with a console of its own, or standard streams already set, is
// left as it is.
void UseParentConsole();

// The command line the program reads, its name first: argv as it is; in the
// browser, the page's address read as options (see platform/web).
std::vector<std::string> BackendCommandLine(int argc, char** argv);

// Records the command line: everything after the program's own name.
void SetCommandLine(int argc, char** argv);
// Records the arguments left for the program once the options are read.
void SetProgramArguments(std::vector<std::string> arguments);
// The arguments recorded above.
const std::vector<std::string>& ProgramArguments();

// Full path of the running executable.  Tests may set another one.
std::string ExecutablePath();
// The same as the window system knows it; empty before it is opened (each
// platform's backend has its own).
std::string RunningExecutablePath();
void SetExecutablePathForTests(const std::string& path);

// The file name of `path` without directory and without extension:
// "/opt/k/korbalind" gives "korbalind", "C:\Apps\Prog.exe" gives "Prog".
std::string BaseNameWithoutExtension(const std::string& path);
// The folder the process works in, where pictures are saved; empty when it
// cannot be told.
std::string CurrentFolder();

// The system's preferred languages, first first: the environment's
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG on Linux, the user's interface
// language on Windows, the browser's languages in the page.
std::vector<std::string> SystemLanguages();

// True when standard error goes to a terminal, where a progress bar helps.
bool StandardErrorIsTerminal();

// `path` with its extension replaced by `extension` (added when there is
// none): "/opt/k/korbalind" and "txt" give "/opt/k/korbalind.txt".
std::string WithExtension(const std::string& path, const std::string& extension);

}  // namespace platform
