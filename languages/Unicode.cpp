/*
 * Folds the case of UTF-8 text and tells which characters leave a visible mark, both with the help
 * of utf8proc's Unicode tables. The two answers are independent of each other and keep no state
 * between calls.
 */
#include "languages/Unicode.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace languages {

std::string CaseFolded(const std::string& text) {
  utf8proc_uint8_t* folded = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                   &folded, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
  // utf8proc's result is its own malloc's.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(folded, &std::free);
  // A negative length is utf8proc's error code, as malformed UTF-8 gives; the text then comes back
  // unfolded. A null `folded` is harmless to std::free.
  if (length < 0) return text;
  return std::string(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
}

namespace {

// The blanks Unicode calls letters or symbols, which fonts draw empty.
bool DrawnEmpty(char32_t c) { return c == 0x2800 || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0; }

}  // namespace

bool DrawsSomething(char32_t c) {
  // The range is tested first: a char32_t can hold values beyond U+10FFFF, which are no characters
  // and need not fit the signed type that utf8proc takes.
  if (c > 0x10FFFF || DrawnEmpty(c)) return false;
  const utf8proc_property_t* property = utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
  if (property->ignorable) return false;  // Default_Ignorable_Code_Point
  switch (property->category) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT: case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO: case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_PC: case UTF8PROC_CATEGORY_PD: case UTF8PROC_CATEGORY_PS: case UTF8PROC_CATEGORY_PE:
    case UTF8PROC_CATEGORY_PI: case UTF8PROC_CATEGORY_PF: case UTF8PROC_CATEGORY_PO: case UTF8PROC_CATEGORY_SM:
    case UTF8PROC_CATEGORY_SC: case UTF8PROC_CATEGORY_SK: case UTF8PROC_CATEGORY_SO: return true;
    default: return false;
  }
}

}  // namespace languages
