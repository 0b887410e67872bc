// The one-time run setup: picture base name, standard palette, and the four
// display options with their defaults, which an options file may override.
#include "Simulation.h"

#include "kernel/KernGraf.h"
#include "platform/FileAccess.h"
#include "platform/Process.h"

#include <stdexcept>

namespace Simulation {

namespace {

// An options file holds four short lines; nothing beyond this is read, so a
// huge file, a device or an endless stream cannot stall the start.
constexpr std::size_t kMaxOptionsBytes = 64 * 1024;

// Sets the four options from the first characters of the text's first four
// lines (lines end with LF or CR LF).  When `complete`, a missing line counts
// as "no"; otherwise the lines not read keep their present values.
void ApplyOptions(const std::string& text, bool complete) {
  bool* const yesNo[3] = {&State.Synodic, &State.LargeEarth, &State.ShadowOn};
  std::size_t lineStart = 0;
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
  if (!KernGraf::FileExists(name)) return;
  std::string text;
  try {
    if (!platform::ReadFilePrefix(name, kMaxOptionsBytes, text)) {
      throw std::runtime_error("Cannot open options file \"" + name + "\"");
    }
  } catch (const std::runtime_error&) {
    ApplyOptions(text, false);  // the answers read before the error stay
    throw;
  }
  // A file cut at the limit is no complete options file: what it did not
  // reach keeps its default.
  ApplyOptions(text, text.size() < kMaxOptionsBytes);
}

}  // namespace Simulation
