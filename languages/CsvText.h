// Text as a field of the CSV files the program writes for spreadsheets.
#pragma once

#include <string>

namespace languages {

// A name in a CSV field: quoted, its quotation marks doubled, and a leading
// sign that a spreadsheet would take for a formula made harmless.
std::string CsvField(const std::string& text);

}  // namespace languages
