/*
 * Finds translations in the built-in catalogues and fills values into the translated texts. A
 * language code is normalised and matched to a catalogue, and the result is kept in the one shared
 * g_chosen, which every later look-up reads. Tr and TrContext search that catalogue's bytes in
 * place through MoFile and fall back to the text they were given, so they also work before any
 * language is chosen. The pointers they return are the caller's own text or lie inside the
 * catalogue, and nobody frees them.
 */
#include "Translation.h"

#include "Catalogues.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>

namespace languages {

// ---------------------------------------------------------------------------
// GNU .mo files
// ---------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kMoMagic = 0x950412de;

// A .mo file read in place: its header, in the byte order it was written.
class MoFile {
 public:
  // valid_ stays false on each early return, which makes find and keys answer with nothing. The
  // size test comes first because word does no bounds check of its own.
  MoFile(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {
    if (size_ < 28) return;
    const std::uint32_t magic = word(0);
    if (magic != kMoMagic) {
      // word looks at swapped_, so the second reading takes the same four bytes in the other
      // order.
      swapped_ = true;
      if (word(0) != kMoMagic) return;
    }
    count_ = word(8);
    originals_ = word(12);
    translations_ = word(16);
    // tableFits uses count_, which must therefore be read before this.
    valid_ = tableFits(originals_) && tableFits(translations_);
  }

  std::vector<std::string> keys() const {
    std::vector<std::string> all;
    for (std::uint32_t n = 0; valid_ && n < count_; ++n) {
      const char* original = string(originals_, n);
      // The header is stored under the empty key, so it is left out here.
      if (original != nullptr && original[0] != '\0') all.emplace_back(original);
    }
    return all;
  }

  // The translation of `key`, found by halving the sorted originals.
  const char* find(const char* key) const {
    if (!valid_) return nullptr;
    // The key, if present, lies in the half-open range from low to high. This relies on the
    // originals being sorted in strcmp order, as msgfmt writes them.
    std::uint32_t low = 0, high = count_;
    while (low < high) {
      const std::uint32_t middle = low + (high - low) / 2;
      const char* original = string(originals_, middle);
      if (original == nullptr) return nullptr;
      const int order = std::strcmp(key, original);
      if (order == 0) {
        const char* translation = string(translations_, middle);
        // An empty translation marks a text not yet translated and counts as missing, so that the
        // caller shows the original.
        return translation != nullptr && translation[0] != '\0' ? translation : nullptr;
      }
      if (order < 0) high = middle;
      else low = middle + 1;
    }
    return nullptr;
  }

 private:
  // Built byte by byte, so neither the machine's byte order nor alignment matters. The bytes 01 00
  // 00 00 give 1, or 0x01000000 when swapped_ is set.
  std::uint32_t word(std::size_t at) const {
    std::uint32_t value = 0;
    for (int k = 0; k < 4; ++k) {
      const std::uint32_t byte = bytes_[at + static_cast<std::size_t>(swapped_ ? k : 3 - k)];
      value = (value << 8) | byte;
    }
    return value;
  }
  // Dividing the room left avoids an overflow that count_ * 8 could have. With 100 bytes and an
  // offset of 28, 72 / 8 = 9 entries fit.
  bool tableFits(std::uint32_t offset) const {
    return offset <= size_ && count_ <= (size_ - offset) / 8;
  }
  // The n-th string of a table, or nullptr when it lies outside the file or
  // is not ended by its zero byte.
  const char* string(std::uint32_t table, std::uint32_t n) const {
    const std::size_t entry = table + std::size_t{8} * n;
    const std::uint32_t length = word(entry), offset = word(entry + 4);
    // The length must be less than the bytes left, so that the closing zero is inside too: with
    // size 100 and offset 90 it may be 9 at most, the zero then being byte 99.
    if (offset >= size_ || length >= size_ - offset || bytes_[offset + length] != 0) return nullptr;
    return reinterpret_cast<const char*>(bytes_ + offset);
  }

  const unsigned char* bytes_;
  std::size_t size_;
  bool swapped_ = false, valid_ = false;
  std::uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

}  // namespace

const char* LookUpInCatalogue(const unsigned char* bytes, std::size_t size, const char* key) {
  return MoFile(bytes, size).find(key);
}

std::vector<std::string> CatalogueKeys(const unsigned char* bytes, std::size_t size) { return MoFile(bytes, size).keys(); }

// ---------------------------------------------------------------------------
// The language chosen
// ---------------------------------------------------------------------------

namespace {

struct Chosen {
  std::string language = "en";
  const Catalogue* catalogue = nullptr;  // none for English
} g_chosen;

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes beyond ASCII can be.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The catalogue of a code without encoding or modifier ("de", "pt_br").
const Catalogue* CatalogueOf(const std::string& code) {
  // Only the catalogue's side is lowered here; the caller passes a code already in lower case with
  // underscores.
  for (std::size_t i = 0; i < kCatalogueCount; ++i) {
    if (Lower(kCatalogues[i].language) == code) return &kCatalogues[i];
  }
  return nullptr;
}

// The language a code stands for, as a user or a system writes it; nothing
// when no catalogue fits.
std::optional<Chosen> LanguageOf(const std::string& code) {
  // "de_DE.UTF-8" becomes "de_de"; if no catalogue has that name, the part before the underscore,
  // "de", is tried.
  std::string bare = Lower(code.substr(0, code.find_first_of(".@")));
  std::replace(bare.begin(), bare.end(), '-', '_');
  if (bare == "c" || bare == "posix" || bare == "en" || bare.rfind("en_", 0) == 0) return Chosen{};
  const Catalogue* catalogue = CatalogueOf(bare);
  if (catalogue == nullptr) catalogue = CatalogueOf(bare.substr(0, bare.find('_')));
  if (catalogue == nullptr) return std::nullopt;
  // The name kept is the catalogue's own spelling, not the code as the caller wrote it.
  return Chosen{catalogue->language, catalogue};
}

}  // namespace

std::vector<std::string> Languages() {
  std::vector<std::string> codes;
  for (std::size_t i = 0; i < kCatalogueCount; ++i) codes.emplace_back(kCatalogues[i].language);
  codes.emplace_back("en");
  std::sort(codes.begin(), codes.end());
  // The stable form keeps the others sorted: de, en, es, fr becomes en, de, es, fr.
  std::stable_partition(codes.begin(), codes.end(), [](const std::string& c) { return c == "en"; });
  return codes;
}

std::string LanguageList() {
  std::vector<std::string> codes = Languages();
  std::sort(codes.begin(), codes.end());
  std::string list;
  for (const std::string& code : codes) list += (list.empty() ? "" : ", ") + code;
  return list;
}

bool KnowsLanguage(const std::string& code) { return LanguageOf(code).has_value(); }

bool ChooseLanguage(const std::string& code) {
  const std::optional<Chosen> chosen = LanguageOf(code);
  if (!chosen) return false;
  // Replaced only after a match, so a failed choice leaves language and catalogue as they were,
  // and the two always change together.
  g_chosen = *chosen;
  return true;
}

void ChooseFirstLanguage(const std::vector<std::string>& codes) {
  for (const std::string& code : codes) {
    if (!code.empty() && ChooseLanguage(code)) return;
  }
  // This cannot fail, since "en" needs no catalogue.
  ChooseLanguage("en");
}

const std::string& Language() { return g_chosen.language; }

const char* Tr(const char* text) {
  // The empty text's entry is the catalogue's header, no translation.
  if (g_chosen.catalogue == nullptr || text[0] == '\0') return text;
  const char* translation = LookUpInCatalogue(g_chosen.catalogue->bytes, g_chosen.catalogue->size, text);
  return translation != nullptr ? translation : text;
}

const char* TrContext(const char* context, const char* text) {
  if (g_chosen.catalogue == nullptr) return text;
  const std::string key = std::string(context) + '\x04' + text;
  const char* translation = LookUpInCatalogue(g_chosen.catalogue->bytes, g_chosen.catalogue->size, key.c_str());
  return translation != nullptr ? translation : text;
}

// Only the first byte of the translated sign is used, and it replaces every point in the text.
std::string LocalNumber(std::string number) {
  // TRANSLATORS: the decimal sign, as a class writes 23.9 in this language.
  const char* sign = TrContext("decimal sign", ".");
  if (sign[0] == '.' || sign[0] == '\0') return number;
  for (char& c : number) {
    if (c == '.') c = sign[0];
  }
  return number;
}

std::string Fill(const char* format, std::initializer_list<std::string> values) {
  const std::vector<std::string> args(values);
  std::string text;
  std::size_t next = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      text += *p;
      continue;
    }
    if (p[1] == '%') {
      text += '%';
      ++p;
      continue;
    }
    // "%s", or "%N$s" with N from 1.
    const char* q = p + 1;
    // A plain "%s" takes the value after the last one used, whether that was numbered or not:
    // after "%2$s" it takes the third.
    std::size_t index = next;
    if (std::isdigit(static_cast<unsigned char>(*q))) {
      std::size_t n = 0;
      while (std::isdigit(static_cast<unsigned char>(*q))) n = n * 10 + static_cast<std::size_t>(*q++ - '0');
      if (*q == '$' && n >= 1) {
        index = n - 1;
        ++q;
      } else {
        // Digits without a "$" are no position. Going back to the first digit makes the test for
        // 's' fail, so "%5d" is copied as written.
        q = p + 1;
      }
    }
    if (*q != 's') {
      text += *p;  // no placeholder: the sign stands as written
      continue;
    }
    // A placeholder without a value leaves nothing in the text.
    if (index < args.size()) text += args[index];
    next = index + 1;
    // p now stands on the 's', which the loop's own step passes over.
    p = q;
  }
  return text;
}

}  // namespace languages
