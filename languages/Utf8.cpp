/*
 * Checks, decodes, encodes, counts, pads, cuts and wraps UTF-8 text without splitting a character.
 * Decoding rests on one strict step that reads a single sequence; the check runs it over the whole
 * text, and the decoders run it again only after that check has passed. Text that fails the check
 * is taken a byte a character throughout, so counts, cuts and decoded characters agree with each
 * other.
 */
#include "Utf8.h"

#include <algorithm>
#include <cstdint>

namespace languages {

namespace {

// Byte length of the well-formed UTF-8 sequence at `i`, with its character
// in `c`; 0 when there is none (overlong forms, surrogates and values beyond
// U+10FFFF are none).
std::size_t Sequence(const std::string& text, std::size_t i, std::uint32_t& c) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  // C0 and C1 could only begin overlong forms, F5 and above only values beyond U+10FFFF, and 80 to
  // BF are continuation bytes, so none of them leads a sequence.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, minimum = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, minimum = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, minimum = 0x10000;
  else return 0;
  if (i + length > text.size()) return 0;
  // The mask keeps the lead's own bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2 82 AC
  // gives 2, then 0x82, then 0x20AC, the euro sign.
  c = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3Fu);
  }
  // The lead alone does not rule out every bad form: E0 80 80 decodes to 0, below its minimum of
  // 0x800, ED A0 80 to the surrogate U+D800, and F4 90 80 80 to 0x110000.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

bool IsUtf8(const std::string& text) {
  std::uint32_t c = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Sequence(text, i, c);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Latin1Text(const std::string& text) {
  // Past this line each Sequence call returns at least 1; a 0 would leave the loop below standing
  // at the same byte for ever.
  if (IsAscii(text) || !IsUtf8(text)) return text;
  std::string latin1;
  latin1.reserve(text.size());
  std::uint32_t c = 0;
  for (std::size_t i = 0; i < text.size();) {
    i += Sequence(text, i, c);
    latin1.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  }
  return latin1;
}

std::u32string CodePoints(const std::string& text) {
  std::u32string characters;
  characters.reserve(text.size());
  if (IsAscii(text) || !IsUtf8(text)) {
    // The cast to unsigned comes first because a signed char of 0xE9 would otherwise widen to
    // 0xFFFFFFE9 instead of U+00E9.
    for (const char byte : text) characters.push_back(static_cast<unsigned char>(byte));
    return characters;
  }
  std::uint32_t c = 0;
  for (std::size_t i = 0; i < text.size();) {
    i += Sequence(text, i, c);
    characters.push_back(c);
  }
  return characters;
}

std::string Utf8Of(const std::u32string& characters) {
  std::string text;
  text.reserve(characters.size());
  for (const char32_t c : characters) {
    if (c < 0x80) {
      text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      text.push_back(static_cast<char>(0xC0 | (c >> 6)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      text.push_back(static_cast<char>(0xE0 | (c >> 12)));
      text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xF0 | (c >> 18)));
      text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return text;
}

std::size_t CharacterCount(const std::string& text) {
  if (IsAscii(text) || !IsUtf8(text)) return text.size();
  // Every byte but the continuation bytes begins a character.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

std::string PadToWidth(const std::string& text, std::size_t width, bool right) {
  const std::size_t count = CharacterCount(text);
  // Widths count characters, not bytes: "Vardø" is six bytes but five characters, so a width of 8
  // adds three blanks. Longer text is returned uncut.
  if (count >= width) return text;
  const std::string blanks(width - count, ' ');
  return right ? text + blanks : blanks + text;
}

std::string LastCharacters(const std::string& text, std::size_t count) {
  if (!IsUtf8(text)) return text.size() <= count ? text : text.substr(text.size() - count);
  std::size_t start = text.size();
  // Each round steps back over continuation bytes to the byte that begins a character. For the
  // last two of "Vardø", `start` goes from 6 to 4, past both bytes of "ø", then to 3, which leaves
  // "dø".
  for (std::size_t taken = 0; start > 0 && taken < count; ++taken) {
    do --start;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
  }
  return text.substr(start);
}

namespace {

// The first `count` characters of `text`, never a part of one.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  if (!IsUtf8(text)) return text.substr(0, count);
  std::size_t end = 0;
  for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
    do ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
  }
  return text.substr(0, end);
}

}  // namespace

std::vector<std::string> WrapToColumns(const std::string& text, std::size_t columns, const std::string& indent) {
  std::vector<std::string> lines;
  std::string rest = text;
  std::string prefix;  // the indent, from the second line on
  // The second condition keeps `room` at 1 or more, so each round takes something off `rest` and
  // the loop ends. Where the indent fills the columns, the remainder goes out as one line.
  while (CharacterCount(prefix + rest) > columns && columns > CharacterCount(prefix)) {
    const std::size_t room = columns - CharacterCount(prefix);
    const std::string fits = FirstCharacters(rest, room + 1);  // a blank just past the room counts
    std::size_t cut = fits.find_last_of(' ');
    // A word is cut when no blank follows one within reach; breaking at leading blanks would only
    // give an empty line. `cut` is in bytes, hence the size() of whole characters. With 5 columns
    // "hello world" breaks at the blank at 5, while "abcdefgh" is cut after "abcde".
    if (cut == std::string::npos || cut == 0 || fits.find_first_not_of(' ') >= cut) cut = FirstCharacters(rest, room).size();
    std::string line = prefix + rest.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
    rest = rest.substr(cut);
    rest.erase(0, rest.find_first_not_of(' ') == std::string::npos ? rest.size() : rest.find_first_not_of(' '));
    prefix = indent;
    // Blanks at the end of the text leave nothing to print, so no last line holding just the
    // indent is added.
    if (rest.empty()) return lines;
  }
  lines.push_back(prefix + rest);
  return lines;
}

}  // namespace languages
