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
      {"48,2x", false, 0, 0},
      {"nan,2", false, 0, 0},                   {"Point", false, 0, 0},
      {"", false, 0, 0},
      // As a person writes them: a map's copied "lat, lon", blanks around,
      // a name in capitals of any script or with its accent as two
      // characters; never a number of a programmer's.
      {"45.5, -73.5", true, 45.5, -73.5},       {" 48 , 2 ", true, 48, 2},
      {"+12.5,-.5", true, 12.5, -0.5},          {"VARDØ", true, 70.3705, 31.1107},
      {"vardø", true, 70.3705, 31.1107},        {"SÃO PAULO", true, -23.5505, -46.6333},
      {"Sa\u0303o Paulo", true, -23.5505, -46.6333}, {"  Point Venus ", true, -17.4953, -149.4950},
      {"0x10,0", false, 0, 0},                  {"0,0x1A", false, 0, 0},
      {"1e1,0", false, 0, 0},                   {"inf,0", false, 0, 0},
      {"48.8.5,2", false, 0, 0},                {".,2", false, 0, 0},
      {"-,2", false, 0, 0},                     {"48,,2", false, 0, 0},
      {"48;2", false, 0, 0},                    {"48\xC2\xA0,2", false, 0, 0},
      {"Vard\xF8", false, 0, 0},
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

TEST(Places, EveryBuiltInPlaceStandsWhereTheAtlasHasIt) {
  // Each place in degrees and minutes as the atlases give it (the
  // coordinates of each place's article in the English Wikipedia, read in
  // 2026; the stations at the observatories' sites), north and east
  // positive: a sign or a digit slipped in the list moves a place by far
  // more than the minutes these round to.
  struct Atlas {
    const char* name;
    int latDeg, latMin;  // the sign on the degrees; south negative
    int lonDeg, lonMin;  // west negative
  };
  const Atlas atlas[] = {
      {"Point Venus", -17, 29, -149, 29}, {"Vardø", 70, 22, 31, 6},      {"Hudson Bay", 58, 48, -94, 13},
      {"Kola", 68, 53, 33, 1},            {"San José del Cabo", 23, 4, -109, 42},
      {"Cape Town", -33, 55, 18, 25},     {"Tobolsk", 58, 12, 68, 15},   {"Much Hoole", 53, 42, -2, 49},
      {"Kerguelen", -49, 21, 70, 13},     {"Paris", 48, 50, 2, 20},      {"Greenwich", 51, 29, 0, 0},
      {"Cairo", 30, 3, 31, 14},           {"Nairobi", -1, 17, 36, 49},   {"Delhi", 28, 37, 77, 13},
      {"Beijing", 39, 54, 116, 24},       {"Tokyo", 35, 41, 139, 41},    {"Sydney", -33, 52, 151, 13},
      {"Honolulu", 21, 18, -157, 51},     {"New York", 40, 43, -74, 0},  {"Mexico City", 19, 26, -99, 8},
      {"São Paulo", -23, 33, -46, 38},    {"McMurdo", -77, 51, 166, 40},
  };
  const auto degrees = [](int whole, int minutes) { return whole + (whole < 0 ? -1 : 1) * minutes / 60.0; };
  ASSERT_EQ(Sky::KnownPlaces().size(), std::size(atlas)) << "a place in the list and not in the atlas, or gone";
  for (const Atlas& a : atlas) {
    const std::optional<Sky::Place> place = Sky::PlaceFromText(a.name);
    ASSERT_TRUE(place.has_value()) << a.name;
    // Within three minutes of arc, some 5 km: the minutes' rounding, and
    // where a city's centre is taken to be (Tokyo's two minutes apart).
    EXPECT_NEAR(place->latitude, degrees(a.latDeg, a.latMin), 0.05) << a.name;
    EXPECT_NEAR(place->longitude, degrees(a.lonDeg, a.lonMin), 0.05) << a.name;
  }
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
    ASSERT_GT(letters.size(), 27u) << line;
    EXPECT_TRUE(letters[25] >= U'0' && letters[25] <= U'9' && letters[26] == U' ') << line;
    at = end + 1;
  }
  EXPECT_EQ(at, listing.size());
}

}  // namespace
