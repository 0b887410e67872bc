// The pages that stand over the animation, the page of keys, the page of
// contacts and a class's pages: how one comes, what takes it away, and the
// moment drawn again when it goes.
#include "Simulation.h"
#include "TimingsOnPage.h"

#include "kernel/KernGraf.h"

namespace Simulation {

namespace {

// The page on the screen drawn again: after the window changed size, or
// when the class it shows changed.
void ShowShownPageAgain() {
  KernGraf::DismissTextPage();
  if (State.HelpShown) ShowPage(State.HelpShown, ShowHelpPage);
  if (State.ContactTableShown) ShowPage(State.ContactTableShown, ShowContactTable);
  if (State.JoinShown) ShowPage(State.JoinShown, Class.showJoin);
  if (State.ResultsShown) ShowPage(State.ResultsShown, Class.showResults);
}

bool ClassChanged() { return Class.changes != nullptr && Class.changes() != State.ClassChangesShown; }

// On the results page of a class it serves, the teacher picks a report
// with Up and Down and removes it with "x", or its student with "X"; true
// when the key was one of these, and the page stands again.
bool TeachersHand(int key) {
  if (Class.pick == nullptr || Class.removePicked == nullptr) return false;
  if (key != kUpKey && key != kDownKey && key != 'x' && key != 'X') return false;
  std::string said;
  if (key == kUpKey || key == kDownKey) Class.pick(key == kUpKey ? -1 : 1);
  else said = Class.removePicked(key == 'X');
  ShowShownPageAgain();  // a key that typed a character cleared the page
  if (Class.changes != nullptr) State.ClassChangesShown = Class.changes();
  // Said at the top right, over the page's title row, which it leaves free.
  if (!said.empty()) KernGraf::ShowNotice(said, KernGraf::MaxX() / 2, 0);
  return true;
}

// The teacher's keys on a class's pages, which stay shown: "l", "o", "f"
// and "y" on both, said at the top right; on the page to join Up and Down
// pick a student and "x" or "X" removes them (or undoes it), "k" goes on to
// the results, and only "j", Esc (or a click) go back to the lesson.  True
// when the key was one of these.
bool TeachersKeyOnAPage(int key) {
  constexpr int kEscKey = 27;
  if (!State.JoinShown && !State.ResultsShown) return false;
  std::string said;
  if (key == 'l' && Class.toggleLock != nullptr) said = Class.toggleLock();
  else if (key == 'o' && Class.release != nullptr) said = Class.release();
  else if (key == 'f' && Class.freshCode != nullptr) said = Class.freshCode();
  else if (key == 'y' && Class.letOneIn != nullptr) said = Class.letOneIn();
  else if (State.JoinShown && (key == 'x' || key == 'X') && Class.removeStudentPicked != nullptr)
    said = Class.removeStudentPicked();
  else if (State.JoinShown && (key == kUpKey || key == kDownKey) && Class.pickStudent != nullptr) {
    Class.pickStudent(key == kUpKey ? -1 : 1);
    ShowShownPageAgain();
    return true;
  }
  if (!said.empty()) {
    ShowShownPageAgain();
    if (Class.changes != nullptr) State.ClassChangesShown = Class.changes();
    // Where both pages leave room: at the top right, over the title's row.
    KernGraf::ShowNotice(said, KernGraf::MaxX() / 2, 0);
    return true;
  }
  if (!State.JoinShown || Class.showJoin == nullptr) return false;
  if (key == 'k' && Class.showResults != nullptr) {
    KernGraf::DismissTextPage();
    State.JoinShown = false;
    ShowPage(State.ResultsShown, Class.showResults);
    return true;
  }
  // The page to join stands through a key typed by mistake (drawn again:
  // a key that typed a character cleared it).
  if (key == 'j' || key == kEscKey) return false;
  ShowShownPageAgain();
  return true;
}

}  // namespace

void ShowJoinPage() {
  if (Class.showJoin != nullptr) ShowPage(State.JoinShown, Class.showJoin);
}

void ShowResultsPage() {
  if (Class.showResults != nullptr) ShowPage(State.ResultsShown, Class.showResults);
}

bool AnyPageShown() { return State.HelpShown || State.ContactTableShown || State.JoinShown || State.ResultsShown; }

// Keys typed before a page came, or repeated by a key held down, must not
// take it away in the same instant.
void ShowPage(bool& shown, void (*show)()) {
  while (KernGraf::KeyAvailable()) KernGraf::ReadKeyCode();
  if (Class.changes != nullptr) State.ClassChangesShown = Class.changes();
  show();
  shown = true;
  State.PageMaxX = KernGraf::MaxX();
  State.PageMaxY = KernGraf::MaxY();
}

// While a page is shown: a waiting key takes it away and is used up (also
// one that types no character, such as an arrow), except "s" on the page of
// contacts or a class's results, which saves it, the teacher's keys on
// the results page, and Up and Down on a file's timings.  When the page goes, the present moment is drawn
// again at once, also while the clock is held.  A class's page is brought
// up to date as the class changes.  True while the page stays.
bool PageStays() {
  const bool resized = KernGraf::MaxX() != State.PageMaxX || KernGraf::MaxY() != State.PageMaxY;
  const bool classPage = State.JoinShown || State.ResultsShown;
  if (resized || (classPage && ClassChanged())) ShowShownPageAgain();
  if (KernGraf::KeyAvailable()) {
    State.LastKey = KernGraf::ReadKeyCode();
    if ((State.ContactTableShown || State.ResultsShown) && State.LastKey == kSaveKey) {
      ShowShownPageAgain();  // the key that typed "s" cleared the page
      SaveNextPicture();
      return true;
    }
    if (State.ResultsShown && TeachersHand(State.LastKey)) return true;
    if (TeachersKeyOnAPage(State.LastKey)) return true;
    // A file's timings: Up and Down pick the pair of places worked out.
    if (State.ContactTableShown && TimingsOnPageShown() && (State.LastKey == kUpKey || State.LastKey == kDownKey)) {
      PickTimingsPair(State.LastKey == kUpKey ? -1 : 1);
      ShowShownPageAgain();
      return true;
    }
    KernGraf::DismissTextPage();
  }
  if (KernGraf::TextPageShown()) return true;  // a click takes it away too
  State.HelpShown = false;
  State.ContactTableShown = false;
  State.JoinShown = false;
  State.ResultsShown = false;
  RedrawCurrentPicture();
  return false;
}

}  // namespace Simulation
