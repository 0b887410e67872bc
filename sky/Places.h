// Where an observer stands on the Earth: the built-in places (the
// campaigns' stations and a city of each continent) and places given as
// latitude and longitude.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace Sky {

struct Place {
  std::string name;  // as the screen and the listing write it, UTF-8
  double latitude = 0;   // degrees, north positive (geodetic, WGS84)
  double longitude = 0;  // degrees, east positive
};

// One built-in place: its name, a plain-ASCII name to type where the
// keyboard lacks a letter of it (or nullptr), its place, and why it is in
// the list.
struct KnownPlace {
  const char* name;
  const char* asciiName;
  double latitude, longitude;
  const char* why;
};
std::span<const KnownPlace> KnownPlaces();

// A place as --place gives it: a built-in place's name or ASCII name, in
// any case of any script, or "LAT,LON" in decimal degrees (latitude −90 to
// 90, longitude −180 to 180, blanks around each, as a map copies them:
// "45.5, -73.5"); nothing for anything else.
std::optional<Place> PlaceFromText(const std::string& text);

// Decimal degrees as a person writes them, within ±bound: a sign, digits,
// a decimal point and digits, blanks around; nothing else.
std::optional<double> DegreesFromText(const std::string& text, double bound);

// The list --list-places prints: one place a line, its name, latitude and
// longitude and why it is there.
std::string PlacesListing();

}  // namespace Sky
