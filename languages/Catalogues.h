// The translations built into the program: one GNU message catalogue (.mo,
// as msgfmt writes it) a language, generated from po/ by the build.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace languages {

struct Catalogue {
  const char* language;        // "de"
  const unsigned char* bytes;  // the .mo file
  std::size_t size;
};

extern const Catalogue kCatalogues[];
extern const std::size_t kCatalogueCount;

// Looks `key` up in a .mo file: its translation, or nullptr where the file
// has none (or is no catalogue).  A key with a context is
// "context\x04text", as msgfmt writes it.
const char* LookUpInCatalogue(const unsigned char* bytes, std::size_t size, const char* key);
// Every key of a .mo file but the header's, in the file's order; none where
// it is no catalogue.
std::vector<std::string> CatalogueKeys(const unsigned char* bytes, std::size_t size);

}  // namespace languages
