// The browser's key names to the key-down table and to the characters the
// desktop's keyboards type.
#include "platform/web/WebKeys.h"
#include "simulation/Simulation.h"

#include <gtest/gtest.h>

using FensterGraf::Key;

TEST(WebKeysTest, NamedKeysAreTheTablesKeys) {
  const struct {
    const char* dom;
    Key key;
  } cases[] = {
      {"F1", Key::F1},          {"F10", Key::F10},      {"F12", Key::F12},         {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down},  {"Home", Key::Home},
      {"End", Key::End},        {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown}, {"Insert", Key::Insert},
      {"Delete", Key::Delete},  {"c", Key::C},          {"C", Key::C},
      // Not in the table: beyond F12, near misses, characters.
      {"F13", Key::Other},      {"F0", Key::Other},     {"F01", Key::Other},       {"F", Key::Other},
      {"Fx", Key::Other},       {"r", Key::Other},      {"Escape", Key::Other},    {"", Key::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(FensterGraf::KeyFromDom(c.dom), c.key) << c.dom;
}

TEST(WebKeysTest, CharactersAreTheDesktopsCodes) {
  using FensterGraf::Alt;
  using FensterGraf::Ctrl;
  using FensterGraf::NoModifier;
  using FensterGraf::Shift;
  const struct {
    const char* dom;
    unsigned modifiers;
    bool meta;
    int character;
  } cases[] = {
      {"r", NoModifier, false, 'r'},
      {"R", Shift, false, 'R'},
      {"-", NoModifier, false, '-'},
      {"0", NoModifier, false, '0'},
      {"c", NoModifier, false, 'c'},  // c is in the table and types its letter too
      {" ", NoModifier, false, ' '},
      {"?", Shift, false, '?'},
      {"Enter", NoModifier, false, 13},
      {"Escape", NoModifier, false, 27},
      {"Backspace", NoModifier, false, 8},
      {"Tab", NoModifier, false, 9},
      {"\xC3\xA4", NoModifier, false, 0xE4},  // ä, typed on a German keyboard
      {"\xC3\x9F", NoModifier, false, 0xDF},  // ß
      // No character: special keys, modifiers held, beyond Latin-1, names.
      {"ArrowLeft", NoModifier, false, -1},
      {"F1", NoModifier, false, -1},
      {"Delete", NoModifier, false, -1},
      {"r", Ctrl, false, -1},
      {"r", Alt, false, -1},
      {"r", NoModifier, true, -1},
      {"\xE2\x82\xAC", NoModifier, false, -1},  // €
      {"Shift", Shift, false, -1},
      {"Dead", NoModifier, false, -1},
      {"", NoModifier, false, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(FensterGraf::CharacterFromDom(c.dom, c.modifiers, c.meta), c.character) << c.dom;
}

// The page's row of keys is made from the program's table: each button's
// DOM key comes back through the keyboard's path as the very code the table
// runs its command by.
TEST(WebKeysTest, EveryButtonOfTheKeyTablePressesItsOwnKey) {
  int buttons = 0;
  for (const Simulation::KeyEntry& key : Simulation::KeyTable()) {
    if (key.buttonText == nullptr) continue;
    ++buttons;
    const std::string dom = FensterGraf::DomKeyOfCode(key.codes[0]);
    SCOPED_TRACE(dom);
    const FensterGraf::Key special = FensterGraf::KeyFromDom(dom);
    const int code = special != FensterGraf::Key::Other && special != FensterGraf::Key::C
                         ? FensterGraf::SpecialKeyCode(special, FensterGraf::NoModifier)
                         : FensterGraf::CharacterFromDom(dom, FensterGraf::NoModifier, false);
    EXPECT_EQ(code, key.codes[0]);
  }
  EXPECT_GE(buttons, 15) << "the row has the table's buttons";
}
