// A language chosen for one test, English again after it.
#pragma once

#include "languages/Catalogues.h"
#include "languages/Translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LanguageScope {
 public:
  explicit LanguageScope(const std::string& code) { EXPECT_TRUE(platform::ChooseLanguage(code)) << code; }
  ~LanguageScope() { platform::ChooseLanguage("en"); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;
};

// Every translatable text of the program, from the template po/korbalind.pot
// built into the tests: the key as the catalogues have it ("context\x04text"
// where a text has a context).
extern const platform::Catalogue kTemplateCatalogue;
inline std::vector<std::string> TranslatableTexts() {
  return platform::CatalogueKeys(kTemplateCatalogue.bytes, kTemplateCatalogue.size);
}
