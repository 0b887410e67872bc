/*
 * Turns text into one quoted CSV field; empty text gives just two quotation marks.
 */
#include "languages/CsvText.h"

namespace languages {

std::string CsvField(const std::string& text) {
  std::string field = text;
  // Done before quoting, so the apostrophe lands inside: =A1 becomes "'=A1".
  if (!field.empty() && std::string("=+-@").find(field[0]) != std::string::npos) field.insert(0, 1, '\'');
  std::string quoted = "\"";
  for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace languages
