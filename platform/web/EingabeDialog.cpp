#include "EingabeDialog.h"

#include "Page.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"

#include <vector>

namespace Eingabe {

void CreateDialog() { EingabeDialog = new TEingabeDialog; }

bool AskString(std::string& text) {
  if (EingabeDialog == nullptr) return false;
  // The prompt holds the page until it is answered, as a modal dialog holds
  // the desktop's window; cancelling it ends the program, as Abbruch does.
  std::vector<char> answer(4096);
  if (korbalind_page_prompt(languages::Tr("String-Eingabe"), EingabeDialog->text.c_str(), answer.data(),
                            static_cast<int>(answer.size())) == 0) {
    FensterGraf::Halt();
    return false;
  }
  EingabeDialog->text = answer.data();
  text = EingabeDialog->text;
  return true;
}

}  // namespace Eingabe
