// The one-time run setup: picture base name, standard palette, and the four
// display options with their defaults, which an options file may override.
#include "Simulation.h"

#include "kernel/KernGraf.h"
#include "platform/FileAccess.h"
#include "platform/Process.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace Simulation {

namespace {

// An options file holds four short lines; nothing beyond this is read, so a
// huge file, a device or an endless stream cannot stall the start.
constexpr std::size_t kMaxOptionsBytes = 64 * 1024;

// The byte-order mark that some editors put at the start of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Sets the four options from the first characters of the text's first four
// lines (lines end with LF or CR LF).  When `complete`, a missing line counts
// as "no"; otherwise the lines not read keep their present values.
void ApplyOptions(const std::string& text, bool complete) {
  bool* const yesNo[3] = {&State.Synodic, &State.LargeEarth, &State.ShadowOn};
  std::size_t lineStart = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  for (int line = 0; line < 4; ++line) {
    const bool available = lineStart < text.size();
    if (!available && !complete) return;
    const char first = available ? text[lineStart] : '\0';  // an empty line gives its line end
    if (line < 3) {
      *yesNo[line] = first == 'j';
    } else {
      State.TimeDirection = first == '+' ? 1 : -1;
    }
    const std::size_t end = available ? text.find('\n', lineStart) : std::string::npos;
    lineStart = end == std::string::npos ? text.size() : end + 1;
  }
}

// The four options in words.
std::string OptionsInWords() {
  return std::string(State.Synodic ? "synodic view" : "sidereal view") + (State.LargeEarth ? ", large Earth" : ", small Earth") +
         (State.ShadowOn ? ", shadow on" : ", shadow off") + (State.TimeDirection > 0 ? ", time forwards" : ", time backwards");
}

// One line on standard error, for a teacher who started the program from a
// terminal: what the options file gave, or why it gave nothing.
void ReportOptions(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", KernGraf::ProgramName.c_str(), line.c_str());
  std::fflush(stderr);
}

}  // namespace

void SetupRun() {
  State.PictureBaseName = platform::BaseNameWithoutExtension(platform::ExecutablePath());
  KernGraf::LoadStandardPalette();
  State.SetupDone = true;
  State.PictureCounter = 0;
  State.LargeEarth = false;
  State.TimeDirection = 1;
  State.Synodic = false;
  State.ShadowOn = true;
  if (!platform::ProgramArguments().empty()) ReadOptionsFile();
}

void ReadOptionsFile() {
  if (platform::ProgramArguments().empty()) return;
  const std::string& name = platform::ProgramArguments().front();
  // Only a regular file is read: a pipe or a device holds no lesson's options.
  const std::string notRead = platform::WhyNotReadable(name);  // also the open test of FileExists
  if (!notRead.empty()) {
    ReportOptions("options file " + name + " not read (" + notRead + "); defaults: " + OptionsInWords());
    return;
  }
  std::string text;
  try {
    if (!platform::ReadFilePrefix(name, kMaxOptionsBytes, text)) {
      throw std::runtime_error("Cannot open options file \"" + name + "\"");
    }
  } catch (const std::runtime_error&) {
    ApplyOptions(text, false);  // the answers read before the error stay
    ReportOptions("options file " + name + " not read to its end (a read error); in force: " + OptionsInWords());
    throw;
  }
  // A file cut at the limit is no complete options file: what it did not
  // reach keeps its default.
  ApplyOptions(text, text.size() < kMaxOptionsBytes);
  ReportOptions("options from " + name + ": " + OptionsInWords());
}

}  // namespace Simulation
