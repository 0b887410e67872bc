// The browser's keys as the window module knows them: the DOM's key names
// ("ArrowLeft", "F1", "r") to the key-down table's keys and to the
// characters a key types.
#pragma once

#include "window/FensterGraf.h"

#include <string>

namespace FensterGraf {

// The key-down table's key of a DOM key name; Key::Other for the rest.
Key KeyFromDom(const std::string& key);
// The character (0-255) a key types with these modifiers, as the desktop
// gives it: Enter 13, Escape 27, Backspace 8, Tab 9, a printable Latin-1
// character as itself; -1 for a key that types none (a special key, one
// held with Ctrl, Alt or Meta, one beyond Latin-1).
int CharacterFromDom(const std::string& key, unsigned modifiers, bool meta);
// The DOM key name that types a key-queue code ("ArrowLeft" for 13, "r"
// for 'r'): what a button of the page presses.
std::string DomKeyOfCode(int code);

}  // namespace FensterGraf
