// Case folding and what draws something, in the page: the browser's own
// Unicode (unicode.js), so that the page carries no tables of its own.
#include "languages/Unicode.h"

#include "languages/Utf8.h"

#include <string>

extern "C" int korbalind_case_folded(const char* text, char* folded, int size);
extern "C" int korbalind_draws_something(int c);

namespace languages {

std::string CaseFolded(const std::string& text) {
  // The browser reads no UTF-8 that is not well-formed as it stands.
  if (!IsUtf8(text) || text.find('\0') != std::string::npos) return text;
  std::string folded(text.size() * 3 + 1, '\0');
  int length = korbalind_case_folded(text.c_str(), folded.data(), static_cast<int>(folded.size()));
  if (length >= static_cast<int>(folded.size())) {
    folded.assign(static_cast<std::size_t>(length) + 1, '\0');
    length = korbalind_case_folded(text.c_str(), folded.data(), static_cast<int>(folded.size()));
  }
  folded.resize(static_cast<std::size_t>(length));
  return folded;
}

bool DrawsSomething(char32_t c) {
  // The blanks Unicode calls letters or symbols, which fonts draw empty.
  if (c > 0x10FFFF || c == 0x2800 || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0) return false;
  return korbalind_draws_something(static_cast<int>(c)) != 0;
}

}  // namespace languages
