// The language a Linux user has chosen, read from the environment as GNU
// gettext reads it: the locale of messages from LC_ALL, LC_MESSAGES or LANG,
// the first set; before it the list in LANGUAGE, unless that locale is "C".
#include "languages/Translation.h"

#include <cstdlib>

namespace platform {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::vector<std::string> SystemLanguages() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Variable(name);
    if (!locale.empty()) break;
  }
  const std::string bare = locale.substr(0, locale.find('.'));
  if (locale.empty() || bare == "C" || bare == "POSIX") return {"C"};
  std::vector<std::string> codes;
  const std::string list = Variable("LANGUAGE");
  for (std::size_t start = 0; start < list.size();) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) codes.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  codes.push_back(locale);
  return codes;
}

}  // namespace platform
