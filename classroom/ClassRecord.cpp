// The class's record: places, names and the rules of joining and reporting.
#include "ClassRecord.h"

#include "languages/Unicode.h"
#include "languages/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace classroom {

namespace {

// The code points no name may hold: C0 and C1 controls, DEL, the brackets
// of markup, and the controls of the writing direction, which would turn
// the projector's table round after them.
bool Refused(char32_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool direction = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                         (c >= 0x2066 && c <= 0x2069);
  return control || direction || c == '<' || c == '>';
}


}  // namespace

std::string CleanName(const std::string& name) {
  if (!languages::IsUtf8(name)) return {};
  const std::u32string characters = languages::CodePoints(name);
  if (std::any_of(characters.begin(), characters.end(), Refused)) return {};
  // A name must be seen: one that draws nothing names nobody (Unicode's
  // properties say which characters draw something).
  if (std::none_of(characters.begin(), characters.end(), languages::DrawsSomething)) return {};
  const std::size_t first = name.find_first_not_of(' ');
  const std::string trimmed = name.substr(first, name.find_last_not_of(' ') - first + 1);
  return languages::CharacterCount(trimmed) <= kMaxNameCharacters ? trimmed : std::string{};
}

Outcome ClassRecord::Join(const std::string& device, const std::string& name, int wantedPlace) {
  // A device joining again (a reload) keeps its place and the name it
  // first gave, whatever it sends now: its reports stay under the name the
  // class saw.
  if (!device.empty() && StudentOf(device) != nullptr) return Outcome::Done;
  const std::string clean = CleanName(name);
  if (clean.empty() || device.empty()) return Outcome::BadName;
  const bool placeGiven = wantedPlace != 0;
  const int places = ObservesTheSky() ? static_cast<int>(skyPlaces.size()) : kMaxPlace;
  if (placeGiven && (wantedPlace < 1 || wantedPlace > places)) return Outcome::BadPlace;
  if (std::find(removed.begin(), removed.end(), device) != removed.end()) return Outcome::Removed;
  if (locked) return Outcome::Locked;
  if (students.size() >= kMaxStudents) return Outcome::ClassFull;
  int place = wantedPlace;
  const auto held = [&](int p) { return std::count_if(students.begin(), students.end(), [p](const Student& s) { return s.place == p; }); };
  if (!placeGiven && ObservesTheSky()) {
    if (places == 0) return Outcome::BadPlace;
    place = 1;
    for (int p = 2; p <= places; ++p)
      if (held(p) < held(place)) place = p;
  } else if (!placeGiven) {
    place = 1;
    while (held(place) > 0 && place < kMaxPlace) ++place;
  }
  students.push_back({device, clean, place});
  return Outcome::Done;
}

Outcome ClassRecord::AddReport(const std::string& device, Line line, double time) {
  if (StudentOf(device) == nullptr) return Outcome::UnknownDevice;
  if (!std::isfinite(time) || std::abs(time) > kMaxReportedDays) return Outcome::BadTime;
  return Replaced({device, line, time});
}

Outcome ClassRecord::AddContact(const std::string& device, int contact, double jdUt) {
  if (StudentOf(device) == nullptr) return Outcome::UnknownDevice;
  if (contact < 1 || contact > 4 || !std::isfinite(jdUt) || std::abs(jdUt - skyDate) > kMaxReportedDays)
    return Outcome::BadTime;
  return Replaced({device, Line::In, jdUt, contact});
}

Outcome ClassRecord::Replaced(const Report& report) {
  for (Report& r : reports) {
    if (r.SameAs(report)) {
      r.time = report.time;
      return Outcome::Done;
    }
  }
  reports.push_back(report);
  return Outcome::Done;
}

int ClassRecord::AddPlace(const Sky::Place& place) {
  if (skyPlaces.size() >= static_cast<std::size_t>(kMaxPlace)) return 0;
  if (!std::isfinite(place.latitude) || !std::isfinite(place.longitude) || std::abs(place.latitude) > 90 ||
      std::abs(place.longitude) > 180)
    return 0;
  // A name the file and the projector can hold, or the place's degrees.
  Sky::Place named = place;
  const bool control = std::any_of(place.name.begin(), place.name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (control || place.name.empty() || place.name.size() > kMaxPlaceNameBytes || !languages::IsUtf8(place.name)) {
    char degrees[48];
    std::snprintf(degrees, sizeof degrees, "%.4f, %.4f", place.latitude, place.longitude);
    named.name = degrees;
  }
  skyPlaces.push_back(named);
  return static_cast<int>(skyPlaces.size());
}

bool ClassRecord::RemoveReport(const std::string& device, Line line, int contact) {
  const Report which{device, line, 0, contact};
  const auto found = std::find_if(reports.begin(), reports.end(), [&](const Report& r) { return r.SameAs(which); });
  if (found == reports.end()) return false;
  removedReports.push_back(*found);
  reports.erase(found);
  return true;
}

bool ClassRecord::WithdrawReport(const std::string& device, int contact) {
  const Report which{device, Line::In, 0, contact};
  return std::erase_if(reports, [&](const Report& r) { return r.SameAs(which); }) > 0;
}

bool ClassRecord::RemoveStudent(const std::string& device) {
  // Kept as removed even when the file's join line was lost: it joins no more.
  if (std::find(removed.begin(), removed.end(), device) == removed.end()) removed.push_back(device);
  const Student* student = StudentOf(device);
  if (student == nullptr) return false;
  removedStudents.push_back({*student, ReportsOf(device)});
  std::erase_if(students, [&](const Student& s) { return s.device == device; });
  std::erase_if(reports, [&](const Report& r) { return r.device == device; });
  return true;
}

bool ClassRecord::RestoreStudent(const std::string& device) {
  const auto found = std::find_if(removedStudents.begin(), removedStudents.end(),
                                  [&](const RemovedStudent& r) { return r.student.device == device; });
  if (found == removedStudents.end() || students.size() >= kMaxStudents) return false;
  students.push_back(found->student);
  reports.insert(reports.end(), found->reports.begin(), found->reports.end());
  std::erase(removed, device);
  removedStudents.erase(found);
  return true;
}

bool ClassRecord::Removed(const Report& report) const {
  return std::any_of(removedReports.begin(), removedReports.end(), [&](const Report& r) {
    return r.SameAs(report) && r.time == report.time;
  });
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
