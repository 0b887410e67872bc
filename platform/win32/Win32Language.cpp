// The language of the user's Windows interface.
#include "languages/Translation.h"

#include "platform/win32/WindowsApi.h"

namespace platform {

std::vector<std::string> SystemLanguages() {
  // The interface language's code: "de-DE", "fr-CA", "es-ES".
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LANGID language = GetUserDefaultUILanguage();
  if (LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return {};
  std::string code;
  for (const wchar_t* c = name; *c != L'\0'; ++c) code.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
  return {code};
}

}  // namespace platform
