// A language chosen for one test, English again after it.
#pragma once

#include "languages/Catalogues.h"
#include "languages/Translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LanguageScope {
 public:
  explicit LanguageScope(const std::string& code) { EXPECT_TRUE(languages::ChooseLanguage(code)) << code; }
  ~LanguageScope() { languages::ChooseLanguage("en"); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;
};

// Every translatable text of the program, from the template po/korbalind.pot
// built into the tests: the key as the catalogues have it ("context\x04text"
// where a text has a context).
extern const languages::Catalogue kTemplateCatalogue;
inline std::vector<std::string> TranslatableTexts() {
  return languages::CatalogueKeys(kTemplateCatalogue.bytes, kTemplateCatalogue.size);
}
