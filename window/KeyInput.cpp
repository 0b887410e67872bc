// The key and mouse handlers: key events become one-byte codes in KeyBuffer,
// Ctrl+C halts, and a key or click dismisses a text page.
#include "FensterGraf.h"

#include "kernel/KernGraf.h"

namespace FensterGraf {

int SpecialKeyCode(Key key, unsigned modifiers) {
  const unsigned mods = modifiers & (Shift | Ctrl | Alt);
  if (key >= Key::F1 && key <= Key::F12) {
    const int n = static_cast<int>(key) - static_cast<int>(Key::F1);  // 0 .. 11
    if (mods == NoModifier) return 1 + n;
    if (mods == Shift) return 28 + n;
    return 0;
  }
  switch (key) {  // the cursor and editing keys, whatever the modifiers
    case Key::Left: return 13;
    case Key::Right: return 14;
    case Key::Up: return 15;
    case Key::Down: return 16;
    case Key::Home: return 17;
    case Key::End: return 18;
    case Key::PageUp: return 19;
    case Key::PageDown: return 20;
    case Key::Insert: return 21;
    case Key::Delete: return 22;
    default: return 0;
  }
}

namespace {

void Enqueue(int code) {
  if (KeyBuffer.size() < kKeyBufferCapacity) KeyBuffer.push_back(static_cast<char>(code));
}

}  // namespace

void DismissTextPage() {
  if (!TextPageShown) return;
  KernGraf::ClearScreen();
  TextPageShown = false;
  HideTextPageLines();
}

void OnKeyDown(Key key, unsigned modifiers) {
  if (key == Key::C && (modifiers & (Shift | Ctrl | Alt)) == Ctrl) {
    Halt();
    return;
  }
  const int code = SpecialKeyCode(key, modifiers);
  if (code != 0) Enqueue(code);
}

void OnKeyPressed(int& character) {
  if (character == 13) character = 23;  // Enter gets a code of its own
  Enqueue(character & 0xFF);
  DismissTextPage();
}

bool IgnoresKey(bool autoRepeat) { return autoRepeat && TextPageShown; }

void OnMouseDown() { DismissTextPage(); }

bool ClickRouting::Press(bool overImage, int button) {
  if (pressed_ != Pressed::None) return false;  // a second button while one is held
  pressed_ = overImage ? Pressed::OverImage : Pressed::Below;
  button_ = button;
  return !overImage;
}

bool ClickRouting::Release(int button) {
  if (pressed_ == Pressed::None || button != button_) return false;
  const bool counts = pressed_ == Pressed::OverImage;
  pressed_ = Pressed::None;
  return counts;
}

}  // namespace FensterGraf
