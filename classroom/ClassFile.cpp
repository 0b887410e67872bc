// The class file's lines, written and read.
#include "ClassFile.h"

#include "ClassModel.h"
#include "sky/Planets.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string_view>
#include <vector>

namespace classroom {

namespace {

// The first line, with the rule of the class's places: 1 for the first
// files, whose places were the plain spread, 2 since.
constexpr const char* kMagic = "korbalind-class\t";
constexpr const char* kRules = "12";

// Enough digits that a time read back is the time written.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Degrees as short as reads back the same: 70.3705, not 70.370500000000007.
std::string Degrees(double value) {
  char text[32];
  for (const int digits : {15, 16, 17}) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

// A number as the file writes them, whatever the locale.
bool ToNumber(const std::string& text, double& value) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double read = 0;
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || !(in >> read) || in.peek() != EOF) return false;
  value = read;
  return true;
}

bool ToInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && at == end;
}

// The header's lines that a file holds whole.
struct HeaderRead {
  bool code = false;  // a student's own file holds the line without a code
  bool epoch = false;  // the lesson's class's clock
  bool date = false;   // a class on a real transit's date
  bool drop = false;   // and its black drop, before its places
  bool unknownPlanet = false;  // a planet line naming none: its contacts would be judged by the wrong planet
};

// The names of a real transit's contacts in a line: 1 to 4.
bool ToContact(const std::string& text, int& contact) { return ToInt(text, contact) && contact >= 1 && contact <= 4; }

// One line into the record, by the record's own rules; a line that breaks
// them is passed over.
void ReadLine(const std::vector<std::string>& f, ClassRecord& record, HeaderRead& header) {
  if (f[0] == "transit" && f.size() == 2) {
    int transit = 0;
    if (ToInt(f[1], transit) && transit >= 1 && transit <= kMaxTransit) record.transit = transit;
  } else if (f[0] == "code" && f.size() == 2) {
    record.code = f[1];
    header.code = true;
  } else if (f[0] == "key" && f.size() == 2) {
    record.key = f[1];
  } else if (f[0] == "epoch" && f.size() == 2) {
    if (ToNumber(f[1], record.epoch)) header.epoch = true;
  } else if (f[0] == "date" && f.size() == 2) {
    if (ToNumber(f[1], record.skyDate) && record.skyDate != 0) header.date = true;
  } else if (f[0] == "planet" && f.size() == 2) {
    // A class on a transit of Mercury; one of Venus has no such line.
    if (const std::optional<Sky::Body> planet = Sky::PlanetNamed(f[1])) record.skyPlanet = *planet;
    else header.unknownPlanet = true;
  } else if (double drop = 0; f[0] == "drop" && f.size() == 2 && ToNumber(f[1], drop) && drop >= 0 && drop <= kMaxDropSeconds) {
    record.dropSeconds = drop;
    header.drop = true;
  } else if (f[0] == "place" && f.size() == 5) {
    // The places in their order: a line out of it is passed over.
    int number = 0;
    double latitude = 0, longitude = 0;
    if (ToInt(f[1], number) && number == static_cast<int>(record.skyPlaces.size()) + 1 && ToNumber(f[2], latitude) &&
        ToNumber(f[3], longitude) && std::abs(latitude) <= 90 && std::abs(longitude) <= 180 && !f[4].empty())
      record.AddPlace({f[4], latitude, longitude});
  } else if (f[0] == "contact" && f.size() == 4) {
    int contact = 0;
    double jd = 0;
    if (ToContact(f[2], contact) && ToNumber(f[3], jd)) record.AddContact(f[1], contact, jd);
  } else if (int withdrawn = 0; f[0] == "withdraw" && f.size() == 3 && ToContact(f[2], withdrawn)) {
    record.WithdrawReport(f[1], withdrawn);
  } else if (f[0] == "join" && f.size() == 4) {
    int place = 0;
    if (ToInt(f[2], place) && place >= 1) record.Join(f[1], f[3], place);
  } else if (f[0] == "report" && f.size() == 4 && (f[2] == "in" || f[2] == "out")) {
    double time = 0;
    if (ToNumber(f[3], time)) record.AddReport(f[1], f[2] == "in" ? Line::In : Line::Out, time);
  } else if (f[0] == "locked" && f.size() == 2 && (f[1] == "0" || f[1] == "1")) {
    record.locked = f[1] == "1";
  } else if (f[0] == "released" && f.size() == 1) {
    record.released = true;
  } else if (f[0] == "remove" && f.size() == 3 && (f[2] == "in" || f[2] == "out")) {
    record.RemoveReport(f[1], f[2] == "in" ? Line::In : Line::Out);
  } else if (int contact = 0; f[0] == "remove" && f.size() == 3 && ToContact(f[2], contact)) {
    record.RemoveReport(f[1], Line::In, contact);
  } else if (f[0] == "remove" && f.size() == 2) {
    record.RemoveStudent(f[1]);
  } else if (f[0] == "restore" && f.size() == 2) {
    record.RestoreStudent(f[1]);
  }
}

}  // namespace

std::string FileHeader(const ClassRecord& record) {
  const std::string first = std::string(kMagic) + std::to_string(static_cast<int>(record.places)) + "\n";
  const std::string code = CodeLine(record.code) + (record.key.empty() ? "" : KeyLine(record.key));
  if (!record.ObservesTheSky())
    return first + "transit\t" + std::to_string(record.transit) + "\n" + code + "epoch\t" + Number(record.epoch) + "\n";
  std::string text = first + "date\t" + Number(record.skyDate) + "\n";
  if (record.skyPlanet != Sky::Body::Venus) text += std::string("planet\t") + Sky::PlanetFacts(record.skyPlanet).word + "\n";
  text += code + "drop\t" + Degrees(record.dropSeconds) + "\n";
  for (std::size_t i = 0; i < record.skyPlaces.size(); ++i) text += PlaceLine(static_cast<int>(i) + 1, record.skyPlaces[i]);
  return text;
}

std::string PlaceLine(int number, const Sky::Place& place) {
  return "place\t" + std::to_string(number) + "\t" + Degrees(place.latitude) + "\t" + Degrees(place.longitude) + "\t" +
         place.name + "\n";
}

std::string JoinLine(const Student& student) {
  return "join\t" + student.device + "\t" + std::to_string(student.place) + "\t" + student.name + "\n";
}

std::string ReportLine(const Report& report) {
  if (report.contact > 0)
    return "contact\t" + report.device + "\t" + std::to_string(report.contact) + "\t" + Number(report.time) + "\n";
  return "report\t" + report.device + "\t" + (report.line == Line::In ? "in" : "out") + "\t" + Number(report.time) + "\n";
}

std::string LockLine(bool locked) { return std::string("locked\t") + (locked ? "1" : "0") + "\n"; }

std::string ReleaseLine() { return "released\n"; }

std::string RemoveReportLine(const std::string& device, Line line, int contact) {
  if (contact > 0) return "remove\t" + device + "\t" + std::to_string(contact) + "\n";
  return "remove\t" + device + "\t" + (line == Line::In ? "in" : "out") + "\n";
}

std::string WithdrawLine(const std::string& device, int contact) {
  return "withdraw\t" + device + "\t" + std::to_string(contact) + "\n";
}

std::string RemoveStudentLine(const std::string& device) { return "remove\t" + device + "\n"; }

std::string RestoreStudentLine(const std::string& device) { return "restore\t" + device + "\n"; }

std::string CodeLine(const std::string& code) { return "code\t" + code + "\n"; }

std::string KeyLine(const std::string& key) { return "key\t" + key + "\n"; }

std::string FileText(const ClassRecord& record) {
  std::string text = FileHeader(record);
  // The reports the teacher removed of a device, each as it came and went
  // (before the reports that stand, of which one may be the same contact
  // timed again).
  const auto removedReportsOf = [&](const std::string& device) {
    std::string lines;
    for (const Report& r : record.removedReports)
      if (r.device == device) lines += ReportLine(r) + RemoveReportLine(r.device, r.line, r.contact);
    return lines;
  };
  // A removed student first, as they came and went, so that the removal
  // can still be undone: read back, they never take a full class's room.
  for (const std::string& device : record.removed) {
    for (const RemovedStudent& r : record.removedStudents) {
      if (r.student.device != device) continue;
      text += JoinLine(r.student) + removedReportsOf(device);
      for (const Report& report : r.reports) text += ReportLine(report);
    }
    text += RemoveStudentLine(device);
  }
  for (const Student& s : record.students) text += JoinLine(s);
  for (const Student& s : record.students) text += removedReportsOf(s.device);
  for (const Report& r : record.reports) text += ReportLine(r);
  if (record.locked) text += LockLine(true);
  if (record.released) text += ReleaseLine();
  return text;
}

FileReading ReadClassFile(const std::string& text, ClassRecord& record) {
  const std::size_t end = text.rfind('\n');
  const std::size_t whole = end == std::string::npos ? 0 : end + 1;
  if (text.empty()) return {FileReading::Empty, 0};
  // A byte-order mark before it, as an editor saving UTF-8 (Notepad) writes.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::size_t mark = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  const std::string body = text.substr(mark);
  const std::string magic = std::string(kMagic) + std::to_string(static_cast<int>(kPlaceRule)) + "\n";
  // The first bytes of the header, and no more: a class that began as the
  // power went.
  if (body.size() < magic.size() && magic.starts_with(body)) return {FileReading::HeaderCut, whole};
  std::istringstream lines(text.substr(mark, whole > mark ? whole - mark : 0));
  std::string line;
  if (!std::getline(lines, line)) return {FileReading::NoClassFile, whole};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::size_t prefix = std::string(kMagic).size();
  if (line.size() != prefix + 1 || !line.starts_with(kMagic) || std::string(kRules).find(line[prefix]) == std::string::npos)
    return {FileReading::NoClassFile, whole};
  record.places = line[prefix] == '1' ? PlaceRule::Spread : PlaceRule::Decidable;
  HeaderRead header;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ReadLine(Fields(line), record, header);
  }
  if (header.unknownPlanet) return {FileReading::NoClassFile, whole};
  if (!header.code || !(header.epoch || header.date)) return {FileReading::HeaderCut, whole};
  // A class on a real transit's header ends with its places.
  if (header.date && (!header.drop || record.skyPlaces.empty())) return {FileReading::HeaderCut, whole};
  if (record.transit == 0 && header.epoch) record.transit = TransitOfEpoch(record.epoch);
  return {FileReading::Read, whole};
}

}  // namespace classroom
