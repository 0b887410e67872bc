// The program's texts are UTF-8, and so are the canvas's: a student's name
// in any script is drawn as written.  These helpers read UTF-8 character by
// character, count characters as drawn, and give the Latin-1 of a key that
// types one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace languages {

// True when `text` is plain ASCII, as most of the program's texts are: the
// same in UTF-8 and in Latin-1.
bool IsAscii(const std::string& text);
// True when `text` is well-formed UTF-8 (plain ASCII is).
bool IsUtf8(const std::string& text);
// `text` in Latin-1, one byte a character, with "?" for a character beyond
// it; bytes that are no UTF-8 (a Latin-1 file name, say) are taken as
// Latin-1 already.
std::string Latin1Text(const std::string& text);
// The characters of `text` as the canvas draws them; bytes that are no
// UTF-8 are taken as Latin-1, one character a byte.
std::u32string CodePoints(const std::string& text);
// The UTF-8 of characters.
std::string Utf8Of(const std::u32string& characters);
// True for a character of the scripts whose text must be shaped and
// ordered as a whole, never drawn a glyph at a time: those that join their
// letters, combine marks or run right to left, from Hebrew (U+0590) on.
// Latin, Greek and Cyrillic, before it, draw a glyph a character.
constexpr bool NeedsShaping(char32_t c) { return c >= 0x0590; }
// How many characters `text` draws.
std::size_t CharacterCount(const std::string& text);
// `text` without the blanks and tabs before and after it.
std::string Trimmed(const std::string& text);
// `text` with blanks added on the right (or, `right` false, on the left) up
// to `width` characters.
std::string PadToWidth(const std::string& text, std::size_t width, bool right = true);
// The last `count` characters of `text`, never a part of one.
std::string LastCharacters(const std::string& text, std::size_t count);
// `text` in lines of at most `columns` characters, broken at blanks; the
// lines after the first begin with `indent`.  A word longer than a line is
// cut.  One line when it fits, as it stands.
std::vector<std::string> WrapToColumns(const std::string& text, std::size_t columns, const std::string& indent = "");

}  // namespace languages
