// The class's record: places, names and the rules of joining and reporting.
#include "ClassRecord.h"

#include "languages/Utf8.h"

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

// The code points no name may hold: C0 and C1 controls, DEL, and the
// brackets of markup.
bool Refused(unsigned codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == '<' || codePoint == '>';
}

// The code point that starts at text[i], and its length; valid UTF-8 assumed.
unsigned CodePointAt(const std::string& text, std::size_t i, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned first = byte(0);
  if (first < 0x80) return length = 1, first;
  if (first < 0xE0) return length = 2, ((first & 0x1F) << 6) | (byte(1) & 0x3F);
  if (first < 0xF0) return length = 3, ((first & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  return length = 4, ((first & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
}

}  // namespace

std::string CleanName(const std::string& name) {
  if (!languages::IsUtf8(name)) return {};
  for (std::size_t i = 0, length = 0; i < name.size(); i += length)
    if (Refused(CodePointAt(name, i, length))) return {};
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::string trimmed = name.substr(first, name.find_last_not_of(' ') - first + 1);
  return languages::CharacterCount(trimmed) <= kMaxNameCharacters ? trimmed : std::string{};
}

Outcome ClassRecord::Join(const std::string& device, const std::string& name, int wantedPlace) {
  const std::string clean = CleanName(name);
  if (clean.empty() || device.empty()) return Outcome::BadName;
  const bool placeGiven = wantedPlace != 0;
  if (placeGiven && (wantedPlace < 1 || wantedPlace > kMaxPlace)) return Outcome::BadPlace;
  // A device joining again (a reload) keeps its place and the name it
  // first gave: its reports stay under the name the class saw.
  if (StudentOf(device) != nullptr) return Outcome::Done;
  if (locked) return Outcome::Locked;
  if (students.size() >= kMaxStudents) return Outcome::ClassFull;
  int place = wantedPlace;
  if (!placeGiven) {
    const auto held = [&](int p) { return std::any_of(students.begin(), students.end(), [p](const Student& s) { return s.place == p; }); };
    place = 1;
    while (held(place) && place < kMaxPlace) ++place;
  }
  students.push_back({device, clean, place});
  return Outcome::Done;
}

Outcome ClassRecord::AddReport(const std::string& device, Line line, double time) {
  if (StudentOf(device) == nullptr) return Outcome::UnknownDevice;
  if (!std::isfinite(time) || std::abs(time) > kMaxReportedDays) return Outcome::BadTime;
  for (Report& r : reports) {
    if (r.device == device && r.line == line) {
      r.time = time;
      return Outcome::Done;
    }
  }
  reports.push_back({device, line, time});
  return Outcome::Done;
}

const Student* ClassRecord::StudentOf(const std::string& device) const {
  for (const Student& s : students)
    if (s.device == device) return &s;
  return nullptr;
}

std::vector<Report> ClassRecord::ReportsOf(const std::string& device) const {
  std::vector<Report> mine;
  for (const Report& r : reports)
    if (r.device == device) mine.push_back(r);
  return mine;
}

}  // namespace classroom
