/*
 * Translates DOM key names into key-down table keys and typed character codes, and codes back into
 * names. Both directions search the same two constant tables, and typing a character first asks
 * the key lookup whether the name is a special key. No state is kept between calls.
 */
#include "WebKeys.h"

#include "languages/Utf8.h"

#include <cstdlib>
#include <string>

namespace FensterGraf {

namespace {

struct NamedKey {
  const char* name;
  Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},
    {"Home", Key::Home},      {"End", Key::End},          {"PageUp", Key::PageUp},    {"PageDown", Key::PageDown},
    {"Insert", Key::Insert},  {"Delete", Key::Delete},    {"c", Key::C},              {"C", Key::C},
};

struct TypingKey {
  const char* name;
  int character;
};

constexpr TypingKey kTypingKeys[] = {{"Enter", 13}, {"Escape", 27}, {"Backspace", 8}, {"Tab", 9}};

}  // namespace

Key KeyFromDom(const std::string& key) {
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
    const int number = std::atoi(key.c_str() + 1);
    // Comparing the digits again rejects trailing text that atoi ignores: "F1x" gives 1, but "1"
    // is not "1x".
    if (number >= 1 && number <= 12 && std::to_string(number) == key.substr(1)) {
      // Relies on F1 to F12 being consecutive in Key.
      return static_cast<Key>(static_cast<int>(Key::F1) + number - 1);
    }
  }
  for (const NamedKey& named : kNamedKeys) {
    if (key == named.name) return named.key;
  }
  return Key::Other;
}

int CharacterFromDom(const std::string& key, unsigned modifiers, bool meta) {
  if ((modifiers & (Ctrl | Alt)) != 0 || meta) return -1;
  const Key special = KeyFromDom(key);
  // C is in the key table but also types a letter, so it goes on.
  if (special != Key::Other && special != Key::C) return -1;
  for (const TypingKey& typing : kTypingKeys) {
    if (key == typing.name) return typing.character;
  }
  // A key that types a character is named by that character; the others
  // ("Shift", "F13", "Dead") have longer names.
  if (languages::CharacterCount(key) != 1) return -1;
  const std::string latin1 = languages::Latin1Text(key);
  if (latin1.size() != 1 || (latin1 == "?" && key != "?")) return -1;
  // Without the unsigned step, a signed char would turn byte 255 into -1, the value for no
  // character.
  return static_cast<unsigned char>(latin1[0]);
}

std::string DomKeyOfCode(int code) {
  // Special keys are searched first, so they win a code that both tables hold.
  for (const NamedKey& named : kNamedKeys) {
    if (SpecialKeyCode(named.key, NoModifier) == code) return named.name;
  }
  for (const TypingKey& typing : kTypingKeys) {
    if (typing.character == code) return typing.name;
  }
  return std::string(1, static_cast<char>(code));
}

}  // namespace FensterGraf
