// libFuzzer target for the answers to the students' pages: any bytes as a
// run of requests, one a line (its first byte picks the method, the
// address and the client, the rest is the body), against a class that
// already holds a student; a line whose first byte is 0xFF is the
// teacher's instead (its second byte picks the key: lock, open, release,
// remove a report or a student of those there).  After each: the answer is
// a success or a refusal (one that holds the client back says for how
// long, every other names its reason), the class keeps its bounds, a
// removed device is in it no more, and the class file gives back the class
// exactly.
#include "classroom/ClassFile.h"
#include "classroom/Requests.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kPaths[] = {"/", "/class", "/join", "/report", "/reports", "/other", "/../etc/passwd"};
constexpr const char* kMethods[] = {"GET", "POST", "HEAD", "PUT"};
// Clients at addresses of their own, each with its own limits.
constexpr const char* kClients[] = {"192.0.2.1", "192.0.2.2", "2001:db8::7"};

void Check(bool condition) {
  if (!condition) std::abort();
}

// One of the teacher's keys, on what the class holds now.
void TeachersKey(classroom::ClassHost& host, unsigned char key) {
  const std::size_t students = host.record.students.size(), reports = host.record.reports.size();
  switch (key % 5) {
    case 0: Check(host.SetLocked(true)); break;
    case 1: Check(host.SetLocked(false)); break;
    case 2: Check(host.Release()); break;
    case 3:
      if (reports > 0) {
        const classroom::Report r = host.record.reports[(key / 5) % reports];
        Check(host.RemoveReport(r.device, r.line));
      }
      break;
    default:
      if (students > 0) Check(host.RemoveStudent(host.record.students[(key / 5) % students].device));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace classroom;
  ClassRecord start;
  start.transit = 1;
  start.code = "4821";
  start.epoch = 283.8;
  start.Join("0123456789abcdef0123456789abcdef", "Ada", 0);
  std::string file = FileText(start);
  ClassHost host(start, 1, "page", [&file](const std::string& line) { file += line; });
  const std::string input(reinterpret_cast<const char*>(data), size);
  long long now = 0;
  for (std::size_t at = 0; at < input.size();) {
    std::size_t end = input.find('\n', at);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    const auto pick = static_cast<unsigned char>(line[0]);
    if (pick == 0xFF && line.size() >= 2) {
      TeachersKey(host, static_cast<unsigned char>(line[1]));
    } else {
      const Request request{kMethods[pick % 4], kPaths[(pick / 4) % 7], line.substr(1), kClients[(pick / 28) % 3], now += 300};
      const Response response = host.Handle(request);
      Check(response.status == 200 || (response.status >= 400 && response.status < 500));
      Check((response.status == 429) == (response.retryAfterSeconds > 0));
      Check(response.status == 200 || response.contentType != "application/json" ||
            response.body.find("\"reason\":\"") != std::string::npos);
    }
    for (const std::string& gone : host.record.removed) Check(host.record.StudentOf(gone) == nullptr);
    Check(host.record.students.size() <= kMaxStudents);
    for (const Student& s : host.record.students) Check(!s.name.empty() && CleanName(s.name) == s.name);
    for (const Report& r : host.record.reports) Check(host.record.StudentOf(r.device) != nullptr);
    Check(host.record.reports.size() <= 2 * host.record.students.size());
  }
  ClassRecord back;
  Check(ReadClassFile(file, back).kind == FileReading::Read);
  Check(FileText(back) == FileText(host.record));
  return 0;
}
