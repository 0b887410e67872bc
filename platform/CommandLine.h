// The program's command line: the options it knows, and what is left for
// the program (the first of those names the options file).
#pragma once

#include <string>
#include <vector>

namespace platform {

// Largest enlargement that --scale takes.
constexpr int kMaxPixelScale = 4;

struct CommandLine {
  enum class Action { Run, Help, Version, ListScreens, Error };
  Action action = Action::Run;
  int pixelScale = 1;                  // --scale: every picture pixel as N x N screen pixels
  std::string screen;                  // --screen: a number from 1 or a name; empty for the primary one
  std::vector<std::string> arguments;  // what is no option, in order, byte for byte
  std::string error;                   // with Action::Error: the one line to print
};

// Reads argv.  `--` ends the options; an unknown option, a missing value or
// a scale outside 1..kMaxPixelScale gives Action::Error.
CommandLine ParseCommandLine(int argc, char** argv);

}  // namespace platform
