/*
 * Converts between UTF-8 and one-byte Latin-1 text, and counts, pads and cuts by characters
 * instead of bytes. SequenceLength alone judges what is well-formed, and IsUtf8 walks a text with
 * it. Decode checks nothing, so its callers ask IsUtf8 first. Text that fails the test counts as
 * one character per byte; Utf8FromLatin1 makes no test and converts whatever it gets.
 */
#include "Utf8.h"

#include <cstdint>
#include <vector>

namespace platform {

namespace {

// The characters of well-formed UTF-8, in order.
std::vector<std::uint32_t> Decode(const std::string& text) {
  std::vector<std::uint32_t> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A byte that can start no sequence gives 0, and i would then stay put forever; well-formed
    // input rules that out.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    std::uint32_t c = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
    characters.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return characters;
}

// Byte length of the sequence at `i`, 0 when it is no well-formed UTF-8
// (overlong forms, surrogates and values beyond U+10FFFF are not).
std::size_t SequenceLength(const std::string& text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, minimum = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, minimum = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, minimum = 0x10000;
  else return 0;
  // Checked before the loop, so that a sequence cut off by the end of the text is not read past
  // it.
  if (i + length > text.size()) return 0;
  // Keeps the lead byte's own bits: for C3 A9 the mask is 0x1F, leaving 3, and the loop then makes
  // (3 << 6) | 0x29 = 0xE9.
  std::uint32_t c = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3Fu);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string CanvasText(const std::string& text) {
  if (!IsUtf8(text)) return text;
  std::string latin1;
  latin1.reserve(text.size());
  // Each character becomes one byte: U+00E9 gives E9, while U+20AC has no place in Latin-1 and
  // gives '?'.
  for (const std::uint32_t c : Decode(text)) latin1.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return latin1;
}

std::size_t CharacterCount(const std::string& text) { return IsUtf8(text) ? Decode(text).size() : text.size(); }

std::string PadToWidth(const std::string& text, std::size_t width, bool right) {
  const std::size_t count = CharacterCount(text);
  // Longer text is returned uncut, and the unsigned subtraction below cannot wrap.
  if (count >= width) return text;
  const std::string blanks(width - count, ' ');
  return right ? text + blanks : blanks + text;
}

std::string LastCharacters(const std::string& text, std::size_t count) {
  if (!IsUtf8(text)) return text.size() <= count ? text : text.substr(text.size() - count);
  std::size_t start = text.size();
  for (std::size_t taken = 0; start > 0 && taken < count; ++taken) {
    // Steps back over continuation bytes to the lead byte, so no character is split: in 61 C3 A9
    // with count 1, start goes from 3 to 1.
    do --start;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
  }
  return text.substr(start);
}

std::string Utf8FromLatin1(const std::string& text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
      utf8.push_back(byte);
    } else {
      // The top two bits go into the lead byte and the low six into the next: E9 becomes C3 A9.
      utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return utf8;
}

}  // namespace platform
