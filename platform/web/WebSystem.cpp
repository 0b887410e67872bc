// What the page's program knows about itself and its browser.
#include "Page.h"
#include "platform/Process.h"
#include "languages/Translation.h"

#include <sstream>

namespace platform {

void UseParentConsole() {}  // the browser's console is the page's own

std::string RunningExecutablePath() { return "/Downloads/korbalind"; }

std::vector<std::string> SystemLanguages() {
  char list[512] = {};
  korbalind_page_languages(list, static_cast<int>(sizeof list));
  std::vector<std::string> languages;
  std::istringstream codes(list);
  for (std::string code; std::getline(codes, code, ':');) {
    if (!code.empty()) languages.push_back(code);
  }
  return languages;
}

}  // namespace platform
