// Places given by name or by latitude and longitude.
#include "sky/Places.h"

#include <gtest/gtest.h>

namespace {

TEST(Places, ByNameInAnyCaseByItsAsciiNameAndByDegrees) {
  struct Case {
    const char* text;
    bool found;
    double latitude, longitude;
  };
  const Case cases[] = {
      {"Vardø", true, 70.3705, 31.1107},        {"VARDO", true, 70.3705, 31.1107},
      {"point venus", true, -17.4953, -149.4950}, {"São Paulo", true, -23.5505, -46.6333},
      {"48.85,2.35", true, 48.85, 2.35},        {"-90,180", true, -90, 180},
      {"-33.9,18.4", true, -33.9, 18.4},        {"90.1,0", false, 0, 0},
      {"0,180.5", false, 0, 0},                 {"48.85", false, 0, 0},
      {"48.85,", false, 0, 0},                  {",2.35", false, 0, 0},
      {" 48,2", false, 0, 0},                   {"48,2x", false, 0, 0},
      {"nan,2", false, 0, 0},                   {"Point", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<Sky::Place> place = Sky::PlaceFromText(c.text);
    ASSERT_EQ(place.has_value(), c.found) << c.text;
    if (!place) continue;
    EXPECT_DOUBLE_EQ(place->latitude, c.latitude) << c.text;
    EXPECT_DOUBLE_EQ(place->longitude, c.longitude) << c.text;
  }
  EXPECT_EQ(Sky::PlaceFromText("VARDO")->name, "Vardø");
}

TEST(Places, TheListingHasEveryPlaceOnALineOfItsOwnInColumns) {
  const std::string listing = Sky::PlacesListing();
  std::size_t at = 0;
  for (const Sky::KnownPlace& known : Sky::KnownPlaces()) {
    const std::size_t end = listing.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = listing.substr(at, end - at);
    EXPECT_EQ(line.rfind(known.name, 0), 0u) << line;
    // The latitude's column ends at the same letter on every line: the
    // name is padded by its letters, not its bytes.
    std::u32string letters;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) letters += static_cast<char32_t>(line[i]);
    }
    ASSERT_GT(letters.size(), 22u) << line;
    EXPECT_TRUE(letters[20] >= U'0' && letters[20] <= U'9' && letters[21] == U' ') << line;
    at = end + 1;
  }
  EXPECT_EQ(at, listing.size());
}

}  // namespace
