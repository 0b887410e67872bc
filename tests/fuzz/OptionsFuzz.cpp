// libFuzzer target for the options-file reader: any bytes as the options
// file, read through the program's own reader, checked against a plain
// reading of the same bytes (as UTF-16 where they begin with its mark).
#include "platform/Process.h"
#include "simulation/Simulation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The four answers as the file's first four lines give them.
struct Answers {
  bool synodic = false, large = false, shadow = false;
  int direction = -1;
};

// A UTF-16 text with its byte-order mark, one byte a character: characters
// past Latin-1 count as no answer at all.
std::string Narrowed(const std::string& text) {
  const bool little = text.rfind("\xFF\xFE", 0) == 0, big = text.rfind("\xFE\xFF", 0) == 0;
  if (!little && !big) return text;
  std::string narrow;
  for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
    const unsigned unit = little ? static_cast<unsigned char>(text[i]) | static_cast<unsigned char>(text[i + 1]) << 8
                                 : static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]);
    narrow += unit < 256 ? static_cast<char>(unit) : '?';
  }
  return narrow;
}

Answers PlainReading(const std::string& bytes) {
  Answers answers;
  const std::string text = Narrowed(bytes);
  std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;  // a byte-order mark is passed over
  for (int line = 0; line < 4; ++line) {
    const char first = start < text.size() ? text[start] : '\0';
    if (line == 0) answers.synodic = first == 'j';
    if (line == 1) answers.large = first == 'j';
    if (line == 2) answers.shadow = first == 'j';
    if (line == 3) answers.direction = first == '+' ? 1 : -1;
    const std::size_t end = start < text.size() ? text.find('\n', start) : std::string::npos;
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return answers;
}

const std::string& OptionsPath() {
  static const std::string path = [] {
    char name[] = "/tmp/korbalind-options-fuzz-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (std::FILE* file = std::fopen(OptionsPath().c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  std::string program = "korbalind", options = OptionsPath();
  char* argv[] = {program.data(), options.data(), nullptr};
  platform::SetCommandLine(2, argv);

  Simulation::State = Simulation::SimulationState{};
  Simulation::ReadOptionsFile();

  const Answers expected = PlainReading(text);
  const auto& s = Simulation::State;
  if (s.Synodic != expected.synodic || s.LargeEarth != expected.large || s.ShadowOn != expected.shadow ||
      s.TimeDirection != expected.direction) {
    std::fprintf(stderr, "options differ from a plain reading\n");
    std::abort();
  }
  return 0;
}
