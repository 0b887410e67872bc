#include "sky/Places.h"

#include "languages/Unicode.h"
#include "languages/Utf8.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

namespace Sky {

using languages::Trimmed;

namespace {

// The stations from the expeditions' reports as modern surveys place them
// (to a few hundred metres: a contact moves by well under a second), and
// the cities at their centres.
constexpr KnownPlace kPlaces[] = {
    {"Point Venus", nullptr, -17.4953, -149.4950, "Tahiti: Cook and Green, 1769"},
    {"Vardø", "Vardo", 70.3705, 31.1107, "Norway: Hell and Sajnovics, 1769"},
    {"Hudson Bay", nullptr, 58.7969, -94.2131, "Prince of Wales Fort, Canada: Wales and Dymond, 1769"},
    // The two stations of 1769 that Hornsby's reduction adds (Philosophical
    // Transactions 61, 1771, p. 574), at the places he gives them.
    {"Kola", nullptr, 68.8822, 33.0458, "Russia: Rumovsky, 1769 (Hornsby 1771)"},
    {"San José del Cabo", "San Jose del Cabo", 23.0603, -109.6769, "Baja California: Chappe d'Auteroche, 1769 (Hornsby 1771)"},
    {"Cape Town", nullptr, -33.9249, 18.4241, "the Cape of Good Hope: Mason and Dixon, 1761"},
    {"Tobolsk", nullptr, 58.1981, 68.2539, "Siberia: Chappe d'Auteroche, 1761"},
    {"Much Hoole", nullptr, 53.7011, -2.8281, "England: Horrocks, 1639"},
    {"Kerguelen", nullptr, -49.3500, 70.2167, "the Indian Ocean's south: the 1874 expeditions"},
    {"Paris", nullptr, 48.8361, 2.3364, "Europe: the Observatory"},
    {"Greenwich", nullptr, 51.4769, -0.0005, "Europe: the Royal Observatory"},
    {"Cairo", nullptr, 30.0444, 31.2357, "Africa"},
    {"Nairobi", nullptr, -1.2864, 36.8172, "Africa"},
    {"Delhi", nullptr, 28.6139, 77.2090, "Asia"},
    {"Beijing", nullptr, 39.9042, 116.4074, "Asia"},
    {"Tokyo", nullptr, 35.6762, 139.6503, "Asia"},
    {"Sydney", nullptr, -33.8688, 151.2093, "Oceania"},
    {"Honolulu", nullptr, 21.3069, -157.8583, "Oceania"},
    {"New York", nullptr, 40.7128, -74.0060, "North America"},
    {"Mexico City", nullptr, 19.4326, -99.1332, "North America"},
    {"São Paulo", "Sao Paulo", -23.5505, -46.6333, "South America"},
    {"McMurdo", nullptr, -77.8463, 166.6683, "Antarctica"},
};

// The width of the listing's column of names, in letters.
constexpr std::size_t kNameColumn = 18;

// The same name, whatever its case, in any script: "VARDØ" is "Vardø".
bool SameName(const std::string& folded, const char* name) { return folded == languages::CaseFolded(name); }

}  // namespace

// No hexadecimal, no exponent, no "nan", and the point a point in every
// locale.
std::optional<double> DegreesFromText(const std::string& written, double bound) {
  const std::string text = Trimmed(written);
  std::size_t i = text.empty() ? 0 : (text[0] == '+' || text[0] == '-');
  std::size_t digits = 0, points = 0;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') ++digits;
    else if (text[i] == '.' && points == 0) ++points;
    else return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail() || !std::isfinite(value) || std::fabs(value) > bound) return std::nullopt;
  return value;
}

std::span<const KnownPlace> KnownPlaces() { return kPlaces; }

std::optional<Place> PlaceFromText(const std::string& text) {
  const std::string folded = languages::CaseFolded(Trimmed(text));
  for (const KnownPlace& known : kPlaces) {
    if (SameName(folded, known.name) || (known.asciiName && SameName(folded, known.asciiName))) {
      return Place{known.name, known.latitude, known.longitude};
    }
  }
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto latitude = DegreesFromText(text.substr(0, comma), 90);
  const auto longitude = DegreesFromText(text.substr(comma + 1), 180);
  if (!latitude || !longitude) return std::nullopt;
  return Place{Trimmed(text), *latitude, *longitude};
}

std::string PlacesListing() {
  std::string listing;
  for (const KnownPlace& known : kPlaces) {
    // The name padded by its letters, not its bytes: "ø" is two.
    std::string name = known.name;
    std::size_t letters = 0;
    for (const char c : name) letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    name.append(letters < kNameColumn ? kNameColumn - letters : 1, ' ');
    char numbers[40];
    std::snprintf(numbers, sizeof numbers, "%8.4f %9.4f  ", known.latitude, known.longitude);
    listing += name + numbers;
    listing += known.why;
    listing += '\n';
  }
  return listing;
}

}  // namespace Sky
