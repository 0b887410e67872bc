// languages/ - how a language is chosen and a text translated: the
// catalogues built in from po/, their look-up, the choice among them, and
// UTF-8 with its Latin-1 for the canvas.  It uses nothing of the program's;
// the system's languages come from the platform (platform/Process.h).
//
// The program's texts in the class's language.  Every text a class or a
// teacher sees is written in English in the code and marked there with Tr
// (or N_ where it is only listed, and translated where it is used); the
// catalogues of the other languages are built into the program from po/.
// Texts are UTF-8.  With English chosen every text is its English original.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace languages {

// The languages built in, by their codes, English ("en") first, the rest in
// alphabetical order.
std::vector<std::string> Languages();
// The languages' codes as one line lists them: "de, en, es, fr".
std::string LanguageList();

// Chooses the language of `code`, as a user or a system writes it: "de",
// "de_DE.UTF-8", "de-AT", "fr_CA@euro"; a country is tried with and without.
// Returns false, and leaves the language as it was, when no catalogue fits;
// "C" and "POSIX" are English.
bool ChooseLanguage(const std::string& code);
// True when ChooseLanguage would find a language for `code`; chooses none.
bool KnowsLanguage(const std::string& code);
// Chooses the first of `codes` that fits, English when none does.
void ChooseFirstLanguage(const std::vector<std::string>& codes);
// The language chosen: "en" until one is.
const std::string& Language();

// `text` in the chosen language; `text` itself where it has no translation.
const char* Tr(const char* text);
// The same for a text whose meaning depends on where it stands: "in" as a
// row of the contact table.
const char* TrContext(const char* context, const char* text);
// Marks a text for translation where it is listed; Tr translates it where it
// is used.
constexpr const char* N_(const char* text) { return text; }
// The same for a text of a context (TrContext translates it): a word of a
// heading split over several lines, whose translator must see the whole.
constexpr const char* NC_(const char* /*context*/, const char* text) { return text; }

// A number formatted with a decimal point ("23.9") as the chosen language
// writes it ("23,9" in German, French and Spanish).  Only what a class
// reads: files for other programs (the CSV) keep the point.
std::string LocalNumber(std::string number);

// `format` with each "%s" replaced by the next of `values` and each "%N$s"
// by the N-th; "%%" is "%".  Numbers are formatted before, so that the
// language never changes a decimal point.
std::string Fill(const char* format, std::initializer_list<std::string> values);

}  // namespace languages
