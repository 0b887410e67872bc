// The one-time run setup: picture base name, standard palette, and the four
// display options with their defaults, which an options file may override.
#include "Simulation.h"

#include "kernel/KernGraf.h"
#include "platform/FileAccess.h"
#include "platform/Process.h"
#include "languages/Translation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace Simulation {

using languages::Fill;
using languages::N_;
using languages::Tr;

namespace {

// An options file holds four short lines; nothing beyond this is read, so a
// huge file, a device or an endless stream cannot stall the start.
constexpr std::size_t kMaxOptionsBytes = 64 * 1024;

// How long the options file's line stands on the screen.
constexpr long long kStartMessageMilliseconds = 8000;

// The byte-order mark that some editors put at the start of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A text saved as UTF-16 with its byte-order mark, as some editors save
// "Unicode", as bytes: each character below 256 as itself, others as "?".
std::string FromUtf16(const std::string& text) {
  const bool littleEndian = text.starts_with("\xFF\xFE");
  if (!littleEndian && !text.starts_with("\xFE\xFF")) return text;
  std::string bytes;
  for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
    const unsigned char low = text[littleEndian ? i : i + 1], high = text[littleEndian ? i + 1 : i];
    bytes.push_back(high == 0 ? static_cast<char>(low) : '?');
  }
  return bytes;
}

// True when `word`, in any case, is one of `words`.
bool IsOneOf(std::string word, std::initializer_list<const char*> words) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::any_of(words.begin(), words.end(), [&word](const char* w) { return word == w; });
}

// What a teacher may have typed for yes or for forwards.
bool LooksLikeYes(const std::string& word) {
  return IsOneOf(word, {"j", "ja", "y", "yes", "jo", "o", "oui", "si", "s\xC3\xAD", "s\xED", "true", "1"});
}
bool LooksLikeForwards(const std::string& word) {
  return IsOneOf(word, {"+", "forwards", "forward", "vorw\xE4rts", "vorw\xC3\xA4rts", "vorwaerts"});
}

// The first word of a line, blanks before it skipped.
std::string FirstWord(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  const std::size_t end = line.find_first_of(" \t\r", start);
  return std::string(line.substr(start, end == std::string_view::npos ? line.size() - start : end - start));
}

// The line as quoted in a message: up to its end, at most 20 characters,
// control characters as "?".
std::string Quoted(std::string_view line) {
  const std::size_t end = line.find('\r');
  std::string quoted(line.substr(0, std::min<std::size_t>(end == std::string_view::npos ? line.size() : end, 20)));
  for (char& c : quoted) {
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  return "\"" + quoted + "\"";
}

// Sets the four options from the first characters of the text's first four
// lines (lines end with LF or CR LF).  When `complete`, a missing line counts
// as "no"; otherwise the lines not read keep their present values.  Returns
// why a line that looks like a meant yes or forwards does not count as one.
std::string ApplyOptions(const std::string& text, bool complete) {
  static const char* const kNo[4] = {N_("sidereal view"), N_("small Earth"), N_("shadow off"), N_("time backwards")};
  bool* const yesNo[3] = {&State.Synodic, &State.LargeEarth, &State.ShadowOn};
  std::size_t lineStart = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  std::string why;
  for (int line = 0; line < 4; ++line) {
    const bool available = lineStart < text.size();
    if (!available && !complete) break;
    const char first = available ? text[lineStart] : '\0';  // an empty line gives its line end
    const std::size_t end = available ? text.find('\n', lineStart) : std::string::npos;
    const std::string_view content =
        available ? std::string_view(text).substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart)
                  : std::string_view();
    const char wanted = line < 3 ? 'j' : '+';
    if (line < 3) {
      *yesNo[line] = first == 'j';
    } else {
      State.TimeDirection = first == '+' ? 1 : -1;
    }
    const bool meant = line < 3 ? LooksLikeYes(FirstWord(content)) : LooksLikeForwards(FirstWord(content));
    if (first != wanted && meant) {
      // TRANSLATORS: "; " starts a new line on the screen; keep it first.
      why += Fill(Tr("; line %1$s %2$s is not \"%3$s\": %4$s"),
                  {std::to_string(line + 1), Quoted(content), std::string(1, wanted), Tr(kNo[line])});
    }
    lineStart = end == std::string::npos ? text.size() : end + 1;
  }
  return why;
}

// The four options in words.
std::string OptionsInWords() {
  return std::string(State.Synodic ? Tr("synodic view") : Tr("sidereal view")) + ", " +
         (State.LargeEarth ? Tr("large Earth") : Tr("small Earth")) + ", " + (State.ShadowOn ? Tr("shadow on") : Tr("shadow off")) +
         ", " + (State.TimeDirection > 0 ? Tr("time forwards") : Tr("time backwards"));
}

// One line on standard error, for a teacher who started the program from a
// terminal: what the options file gave, or why it gave nothing.  The same
// words stand on the screen for the first seconds, for one who started it
// from a menu.
void ReportOptions(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", KernGraf::ProgramName.c_str(), line.c_str());
  std::fflush(stderr);
  State.StartMessage = line;
  State.StartMessageUntil = KernGraf::Milliseconds() + kStartMessageMilliseconds;
}

}  // namespace

void SetupRun() {
  State.PictureBaseName = platform::BaseNameWithoutExtension(platform::ExecutablePath());
  KernGraf::LoadStandardPalette();
  LoadOwnColours();  // in the palette before a recording takes its colours
  State.SetupDone = true;
  State.PictureCounter = 0;
  State.RecordingCounter = 0;
  State.LargeEarth = false;
  State.TimeDirection = 1;
  State.Synodic = false;
  State.ShadowOn = true;
  if (!platform::ProgramArguments().empty()) ReadOptionsFile();
  SetUpClassView();
  if (RealSkyAsked.dateUt) EnterRealSky(*RealSkyAsked.dateUt);
}

void ReadOptionsFile() {
  if (platform::ProgramArguments().empty()) return;
  const std::string& name = platform::ProgramArguments().front();
  // Only a regular file is read: a pipe or a device holds no lesson's options.
  const std::string notRead = platform::WhyNotReadable(name);  // also the open test of FileExists
  if (!notRead.empty()) {
    // TRANSLATORS: "; " starts a new line on the screen.
    ReportOptions(Fill(Tr("options file %1$s not read (%2$s); defaults: %3$s"), {name, notRead, OptionsInWords()}));
    return;
  }
  std::string text;
  try {
    if (!platform::ReadFilePrefix(name, kMaxOptionsBytes, text)) {
      throw std::runtime_error(Fill(Tr("Cannot open options file \"%s\""), {name}));
    }
  } catch (const std::runtime_error&) {
    ApplyOptions(FromUtf16(text), false);  // the answers read before the error stay
    ReportOptions(
        Fill(Tr("options file %1$s not read to its end (a read error); in force: %2$s"), {name, OptionsInWords()}));
    throw;
  }
  // A file cut at the limit is no complete options file: what it did not
  // reach keeps its default.
  const std::string options = FromUtf16(text);
  const std::string why = ApplyOptions(options, text.size() < kMaxOptionsBytes);
  const bool empty = options.empty() || options == kByteOrderMark;
  ReportOptions(Fill(empty ? Tr("options file %1$s is empty, so every answer is no: %2$s") : Tr("options from %1$s: %2$s"),
                     {name, OptionsInWords()}) +
                why);
}

}  // namespace Simulation
