// The catalogues built into the program, the choice of a language, the
// filling in of values, and the texts as the canvas draws them.
#include "languages/Catalogues.h"
#include "languages/Translation.h"
#include "languages/Utf8.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using languages::Tr;

namespace {

const languages::Catalogue* CatalogueOf(const std::string& language) {
  for (std::size_t i = 0; i < languages::kCatalogueCount; ++i) {
    if (languages::kCatalogues[i].language == language) return &languages::kCatalogues[i];
  }
  return nullptr;
}

}  // namespace

// The table the issue of translations asks for: every text in every
// language is there, not empty, keeps its values' places, and is drawn in
// the canvas's characters.
TEST(TranslationTest, EveryTextHasATranslationInEveryLanguage) {
  const std::vector<std::string> texts = TranslatableTexts();
  ASSERT_GT(texts.size(), 100u) << "the template holds the program's texts";
  const std::vector<std::string> languages = languages::Languages();
  EXPECT_EQ(languages.front(), "en");
  for (const char* language : {"de", "es", "fr"}) EXPECT_EQ(std::count(languages.begin(), languages.end(), language), 1) << language;
  for (const std::string& language : languages::Languages()) {
    if (language == "en") continue;
    const languages::Catalogue* catalogue = CatalogueOf(language);
    ASSERT_NE(catalogue, nullptr) << language;
    for (const std::string& key : texts) {
      SCOPED_TRACE(language + ": " + key);
      const char* translation = languages::LookUpInCatalogue(catalogue->bytes, catalogue->size, key.c_str());
      ASSERT_NE(translation, nullptr) << "no translation";
      EXPECT_NE(translation[0], '\0');
      EXPECT_TRUE(languages::IsUtf8(translation));
      // Every character is Latin-1: the page's fonts are cut down to it.
      const std::string original = key.substr(key.find('\x04') + 1);
      EXPECT_EQ(languages::Latin1Text(translation).find('?') == std::string::npos,
                original.find('?') == std::string::npos)
          << translation;
      // Values keep their number, and a text that ends a line still does.
      const auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
      };
      EXPECT_EQ(count(translation, "%") > 0, count(original, "%") > 0);
      EXPECT_EQ(std::string(translation).ends_with("\n"), original.ends_with("\n"));
      if (count(original, "; ") > 0) {
        EXPECT_EQ(count(translation, "; "), count(original, "; ")) << "\"; \" starts a line on the screen";
      }
    }
  }
}

TEST(TranslationTest, ALanguageIsChosenByItsCodeAsUsersAndSystemsWriteIt) {
  struct Case {
    const char* code;
    bool known;
    const char* chosen;
  };
  const Case cases[] = {
      {"de", true, "de"},        {"de_DE.UTF-8", true, "de"}, {"de-AT", true, "de"}, {"DE_ch", true, "de"},
      {"fr_CA@euro", true, "fr"}, {"es_MX.utf8", true, "es"}, {"C", true, "en"},      {"POSIX", true, "en"},
      {"C.UTF-8", true, "en"},    {"en_GB", true, "en"},      {"pt_BR", false, "fr"}, {"", false, "fr"},
      {"d", false, "fr"},         {"xx", false, "fr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    languages::ChooseLanguage("fr");
    EXPECT_EQ(languages::ChooseLanguage(c.code), c.known);
    EXPECT_EQ(languages::Language(), c.chosen) << "an unknown code leaves the language as it was";
  }
  languages::ChooseFirstLanguage({"pt_BR", "", "es_ES.UTF-8", "de"});
  EXPECT_EQ(languages::Language(), "es");
  languages::ChooseFirstLanguage({"pt_BR", "ja"});
  EXPECT_EQ(languages::Language(), "en") << "English where none fits";
  std::vector<std::string> sorted = languages::Languages();
  std::sort(sorted.begin(), sorted.end());
  std::string list;
  for (const std::string& code : sorted) list += (list.empty() ? "" : ", ") + code;
  EXPECT_EQ(languages::LanguageList(), list) << "every language, in alphabetical order";
}

TEST(TranslationTest, EnglishIsTheTextItselfAndAMissingTextFallsBackToIt) {
  const char* text = "shadow on/off";
  EXPECT_EQ(Tr(text), text) << "English: the very text, not a copy";
  LanguageScope german("de");
  EXPECT_STREQ(Tr(text), "Schatten an/aus");
  EXPECT_STREQ(Tr("no such text in any catalogue"), "no such text in any catalogue");
  EXPECT_STREQ(Tr(""), "") << "the catalogue's header is no translation of the empty text";
  EXPECT_STREQ(languages::TrContext("contact table row", "in"), "ein");
  EXPECT_STREQ(Tr("in"), "in") << "the row's word only in its context";
}

TEST(TranslationTest, FillPutsValuesInTheirPlaces) {
  struct Case {
    const char* format;
    std::initializer_list<std::string> values;
    const char* filled;
  };
  const Case cases[] = {
      {"step %s d", {"0.1"}, "step 0.1 d"},
      {"%1$s: %2$s; see '%1$s --help'", {"korbalind", "no"}, "korbalind: no; see 'korbalind --help'"},
      {"%2$s before %1$s", {"a", "b"}, "b before a"},
      {"%s and %s", {"a", "b"}, "a and b"},
      {"100 %% of %s", {"it"}, "100 % of it"},
      {"%s and %s", {"only one"}, "only one and "},
      {"a lone % sign, %d, %", {}, "a lone % sign, %d, %"},
      {"%9$s", {"a"}, ""},
      {"%0$s", {"a"}, "%0$s"},
  };
  for (const Case& c : cases) EXPECT_EQ(languages::Fill(c.format, c.values), c.filled) << c.format;
}

TEST(TranslationTest, TextsAreDrawnInLatin1AndCountedInCharacters) {
  struct Case {
    std::string text;
    std::string drawn;
    std::size_t characters;
  };
  const Case cases[] = {
      {"plain", "plain", 5},
      {"gro\xC3\x9F\x65 Erde", "gro\xDF\x65 Erde", 10},                 // UTF-8 ß
      {"\xC2\xBF\x61\xC3\xB1o? \xC2\xA1s\xC3\xAD!", "\xBF\x61\xF1o? \xA1s\xED!", 10},  // ¿año? ¡sí!
      {"r = d \xC2\xB7 P", "r = d \xB7 P", 9},                          // the middle dot
      {"\xC5\x93uvre \xE2\x82\xAC", "?uvre ?", 7},                      // beyond Latin-1
      {"caf\xE9", "caf\xE9", 4},                                        // Latin-1 already: no UTF-8
      {"\xC3", "\xC3", 1},                                              // a cut sequence
      {"\xC0\xAF", "\xC0\xAF", 2},                                      // an overlong one
      {"\xED\xA0\x80", "\xED\xA0\x80", 3},                              // a surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(languages::Latin1Text(c.text), c.drawn) << c.text;
    EXPECT_EQ(languages::CharacterCount(c.text), c.characters) << c.text;
  }
  EXPECT_EQ(languages::PadToWidth("gr\xC3\xB6\xC3\x9F\x65", 7), "gr\xC3\xB6\xC3\x9F\x65  ");
  EXPECT_EQ(languages::PadToWidth("ab", 4, false), "  ab");
  EXPECT_EQ(languages::PadToWidth("abcdef", 4), "abcdef");
  EXPECT_EQ(languages::LastCharacters("/home/j\xC3\xBCrgen", 6), "j\xC3\xBCrgen");
  EXPECT_EQ(languages::LastCharacters("abc", 5), "abc");
}

// Lines too long for a narrow screen break at blanks, counted in
// characters, the lines after the first indented.
TEST(TranslationTest, ALongLineBreaksAtBlanksWithinTheColumns) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"fits as it is", 13, {"fits as it is"}},
      {"one two three", 8, {"one two", "  three"}},
      {" options from x.txt: synodic view", 20, {" options from x.txt:", "  synodic view"}},
      {"gr\xC3\xB6\xC3\x9F\x65 Erde, Zeit vorw\xC3\xA4rts", 12, {"gr\xC3\xB6\xC3\x9F\x65 Erde,", "  Zeit", "  vorw\xC3\xA4rts"}},
      {"/a/very/long/folder/name.txt", 10, {"/a/very/lo", "  ng/folde", "  r/name.t", "  xt"}},
      {"two  blanks", 6, {"two", "  blan", "  ks"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string> lines = languages::WrapToColumns(c.text, c.columns, "  ");
    EXPECT_EQ(lines, c.lines);
    for (const std::string& line : lines) EXPECT_LE(languages::CharacterCount(line), c.columns) << line;
  }
}

// A catalogue read from memory never reads outside it, whatever its bytes.
TEST(TranslationTest, ADamagedCatalogueFindsNothingAndReadsNothingOutside) {
  const languages::Catalogue* german = CatalogueOf("de");
  ASSERT_NE(german, nullptr);
  const std::vector<unsigned char> whole(german->bytes, german->bytes + german->size);
  ASSERT_STREQ(languages::LookUpInCatalogue(whole.data(), whole.size(), "shadow on/off"), "Schatten an/aus");
  // Cut short anywhere: the heap copy of exactly that length lets the
  // sanitizer build see any read beyond it.
  for (std::size_t length : {std::size_t{0}, std::size_t{7}, std::size_t{27}, std::size_t{28}, whole.size() / 2,
                             whole.size() - 1}) {
    const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    const char* found = languages::LookUpInCatalogue(cut.data(), cut.size(), "shadow on/off");
    if (found != nullptr) {
      EXPECT_GE(reinterpret_cast<const unsigned char*>(found), cut.data());
      EXPECT_LT(reinterpret_cast<const unsigned char*>(found) + std::strlen(found), cut.data() + cut.size());
    }
    EXPECT_LE(languages::CatalogueKeys(cut.data(), cut.size()).size(), languages::CatalogueKeys(whole.data(), whole.size()).size());
  }
  // A count of strings far beyond the file, and a wrong magic number.
  std::vector<unsigned char> huge = whole;
  huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
  EXPECT_EQ(languages::LookUpInCatalogue(huge.data(), huge.size(), "shadow on/off"), nullptr);
  EXPECT_TRUE(languages::CatalogueKeys(huge.data(), huge.size()).empty());
  std::vector<unsigned char> foreign = whole;
  foreign[0] ^= 0x55;
  EXPECT_EQ(languages::LookUpInCatalogue(foreign.data(), foreign.size(), "shadow on/off"), nullptr);
  // A string whose offset points past the end.
  std::vector<unsigned char> astray = whole;
  const std::uint32_t translations = astray[16] | astray[17] << 8 | astray[18] << 16 | static_cast<std::uint32_t>(astray[19]) << 24;
  for (std::size_t i = 0; i < 4; ++i) astray[translations + 4 + i] = 0xFF;
  EXPECT_EQ(languages::CatalogueKeys(astray.data(), astray.size()).size(), languages::CatalogueKeys(whole.data(), whole.size()).size());
}
