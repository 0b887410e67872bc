// The language a Linux user has chosen, from the environment.
#include "languages/Translation.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>

namespace {

// Sets the locale's variables for one case, and puts them back after it.
class Environment {
 public:
  // Clears the four variables so that a case sees only what it sets itself. Each value is copied
  // into a string before unsetenv, because the pointer from getenv need not outlive a change to
  // the environment.
  Environment() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      const char* value = std::getenv(kNames[i]);
      saved_[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(kNames[i]);
    }
  }
  ~Environment() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      // An empty optional means the variable was not set at all, which differs from set but empty,
      // so it is removed again.
      if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
      else unsetenv(kNames[i]);
    }
  }
  // Only the names in kNames are put back by the destructor.
  void set(const char* name, const char* value) { setenv(name, value, 1); }

 private:
  static constexpr std::array<const char*, 4> kNames = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::array<std::optional<std::string>, 4> saved_;
};

}  // namespace

TEST(SystemLanguageTest, TheEnvironmentIsReadAsGettextReadsIt) {
  // A null pointer leaves the variable unset; an empty string sets it to nothing.
  struct Case {
    const char* language;
    const char* all;
    const char* messages;
    const char* lang;
    std::vector<std::string> codes;
    const char* chosen;
  };
  // LC_ALL goes before LC_MESSAGES, and that before LANG; the entries of LANGUAGE, split at
  // colons, come ahead of the locale so found.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de_DE.UTF-8"}, "de"},
      {nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", {"fr_FR.UTF-8"}, "fr"},
      {nullptr, "es_ES.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", {"es_ES.UTF-8"}, "es"},
      {"fr:de", nullptr, nullptr, "de_DE.UTF-8", {"fr", "de", "de_DE.UTF-8"}, "fr"},
      {"pt_BR:es", nullptr, nullptr, "en_US.UTF-8", {"pt_BR", "es", "en_US.UTF-8"}, "es"},
      {"fr", nullptr, nullptr, "C.UTF-8", {"C"}, "en"},  // LANGUAGE counts only beside a real locale
      {"fr", nullptr, nullptr, nullptr, {"C"}, "en"},
      {nullptr, "", nullptr, "de_AT.UTF-8", {"de_AT.UTF-8"}, "de"},  // an empty variable counts as unset
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", {"ja_JP.UTF-8"}, "en"},
  };
  for (const Case& c : cases) {
    // Built anew in each round, so no variable of one case reaches the next.
    Environment environment;
    if (c.language != nullptr) environment.set("LANGUAGE", c.language);
    if (c.all != nullptr) environment.set("LC_ALL", c.all);
    if (c.messages != nullptr) environment.set("LC_MESSAGES", c.messages);
    if (c.lang != nullptr) environment.set("LANG", c.lang);
    const std::vector<std::string> codes = platform::SystemLanguages();
    EXPECT_EQ(codes, c.codes) << (c.lang != nullptr ? c.lang : "-");
    languages::ChooseFirstLanguage(codes);
    EXPECT_EQ(languages::Language(), c.chosen);
  }
  // The chosen language outlives the test, so English is put back for those that follow.
  languages::ChooseLanguage("en");
}
