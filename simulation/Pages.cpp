// The pages that stand over the animation, the page of keys and the page of
// contacts: how one comes, what takes it away, and the moment drawn again
// when it goes.
#include "Simulation.h"

#include "kernel/KernGraf.h"

namespace Simulation {

// Keys typed before a page came, or repeated by a key held down, must not
// take it away in the same instant.
void ShowPage(bool& shown, void (*show)()) {
  while (KernGraf::KeyAvailable()) KernGraf::ReadKeyCode();
  show();
  shown = true;
  State.PageMaxX = KernGraf::MaxX();
  State.PageMaxY = KernGraf::MaxY();
}

// While a page is shown: a waiting key takes it away and is used up (also
// one that types no character, such as an arrow), except "s" on the page of
// contacts, which saves it.  When the page goes, the present moment is drawn
// again at once, also while the clock is held.  True while the page stays.
bool PageStays() {
  if (KernGraf::MaxX() != State.PageMaxX || KernGraf::MaxY() != State.PageMaxY) {  // the window changed size
    KernGraf::DismissTextPage();
    if (State.HelpShown) ShowPage(State.HelpShown, ShowHelpPage);
    if (State.ContactTableShown) ShowPage(State.ContactTableShown, ShowContactTable);
  }
  if (KernGraf::KeyAvailable()) {
    State.LastKey = KernGraf::ReadKeyCode();
    if (State.ContactTableShown && State.LastKey == kSaveKey) {
      ShowContactTable();  // the key that typed "s" cleared the page
      SaveNextPicture();
      return true;
    }
    KernGraf::DismissTextPage();
  }
  if (KernGraf::TextPageShown()) return true;  // a click takes it away too
  State.HelpShown = false;
  State.ContactTableShown = false;
  RedrawCurrentPicture();
  return false;
}

}  // namespace Simulation
