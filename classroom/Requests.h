// Requests - the answers to the students' pages: the page itself, joining,
// reporting a contact and reading back what the class holds of a device.
// Every request is bounded and checked before anything is stored; a
// request that breaks a rule gets a 4xx answer and changes nothing.  The
// HTTP server (server/) hands each request here and sends the answer.
//
//   GET  /          the page
//   GET  /class     {"transit": 1}: the page is in a class
//   POST /join      {"code" | "key", "name", "device"?, "place"?} -> {"device", "place", "name", "transit"}
//   POST /report    {"code", "device", "line": "in"|"out", "time"} -> {"reports": [...]}
//   POST /reports   {"code", "device"} -> {"reports": [{"line", "time"}], "removed": [...], "released", "locked"}
//
// "removed" lists the device's reports the teacher took out; a device the
// teacher removed is answered 403 "removed" wherever it asks.
//
// In a class on a real transit /class answers {"transit": 0, "sky": true},
// a join may name the student's own town ("town": a place's name, or
// "LAT,LON") and its answer holds "sky": {"date", "town", "latitude",
// "longitude", "drop": the black drop's seconds}; a report is {"contact":
// 1..4, "ut": a UT Julian date, "instead"?: the contact it was named
// before, withdrawn}, and the reports read back are {"contact", "ut"}.
//
// Who may ask: a device the class issued, by its secret; a new student by
// the class's key, which the QR code carries (a secret nobody guesses, so
// that nobody's wrong codes hold it back), or by the short code typed from
// the projector, which wrong codes from one address, and from all of them
// together, wear out for a while.  The teacher's fresh code ends that.
#pragma once

#include "ClassModel.h"
#include "ClassRecord.h"
#include "RateLimits.h"
#include "SkyClass.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace classroom {

// The bounds of a request.
constexpr std::size_t kMaxBodyBytes = 1024;
constexpr std::size_t kMaxTargetBytes = 256;
// Each device may send this many requests at once, and then one every
// kRefillMilliseconds: a page's own pace, not a flood.
constexpr double kBurstRequests = 20;
constexpr double kRefillMilliseconds = 250;

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string target;  // the path and query
  std::string body;
  std::string client;  // who asks, as the limits know clients: an IPv4 address, an IPv6 network (/64)
  long long now = 0;   // milliseconds on a monotonic clock
};

struct Response {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  int retryAfterSeconds = 0;  // with 429: when the client may try again
};

// The class as the server holds it, shared between the server's thread and
// the projector's: every use takes `lock`.
class ClassHost {
 public:
  // `page` is served at "/"; `append` writes a line to the class file and
  // raises an error when it cannot, which leaves the record unchanged.
  // `rewrite`, where given, replaces the whole file at once (written beside
  // it, then renamed over it): once the file has grown to kCompactAtBytes
  // and to twice what the class holds (reports replaced again and again),
  // it is written again as the class stands.
  ClassHost(ClassRecord record, int transit, std::string page, std::function<void(const std::string&)> append,
            std::function<void(const std::string&)> rewrite = {});

  Response Handle(const Request& request);
  // The teacher's keys: no new students, or again; the model's times to
  // the devices; a report or a student removed.  Each on the disk first;
  // false when it cannot be written, or there is nothing to remove, which
  // changes nothing.
  bool SetLocked(bool locked);
  bool Release();
  bool RemoveReport(const std::string& device, Line line, int contact = 0);
  bool RemoveStudent(const std::string& device);
  // A removed student back in the class, with the reports they had.
  bool RestoreStudent(const std::string& device);
  // A fresh short code for the students who type it: the class's count of
  // wrong codes starts again (each address's own goes on).
  bool NewCode(const std::string& code);
  // One more new student, in a class closed to them: the next join is
  // taken, and the class is closed again.
  void LetOneIn() { lettingIn = true; }

  std::mutex lock;
  ClassRecord record;
  std::size_t fileBytes = 0;  // the class file's size as this host wrote it
  int changes = 0;  // counts every change of the record, for the projector
  // What the teacher is told on the page to join: joins held back because
  // they came fast from one address (the last such address), and whether
  // wrong codes have worn out the typed code for now.
  int heldBackJoins = 0;
  std::string heldBackFrom;
  bool codeWornOut = false;
  bool lettingIn = false;  // the next new student is taken in a closed class

 private:
  Response Join(const nlohmann::json& body, const std::string& client, long long now);
  Response AddReport(const nlohmann::json& body);
  Response AddContact(const nlohmann::json& body);
  // After the release of the model's times: a report the class held already
  // answered as held, any other refused; nothing before it.
  std::optional<Response> AfterRelease(const Report& report) const;
  // The place of a town a student named: a place of the class already, or
  // one added to `changed`; 0 with the refusal's answer in `refused`.
  int TownPlace(const std::string& town, ClassRecord& changed, Response& refused);
  Response ReportsOf(const std::string& device) const;
  // Whether the request may go on as the class's: a known device, the
  // class's key or its code within their limits; else the answer.
  std::optional<Response> Admitted(const nlohmann::json& body, bool known, const std::string& client, long long now);

  int transit_;
  TimeWindow windows_[2];  // the times a report of each line may have
  std::string page_;
  std::function<void(const std::string&)> append_;
  RateLimits limits_;  // by what is limited and whose: an address, a device
  // The whole class's wrong codes, apart from the clients' table, where no
  // number of clients can make it forget them.
  RateLimits classLimits_{1};
  SkyClassModel sky_;  // a class on a real transit: its transit and its places' contacts
  std::function<void(const std::string&)> rewrite_;
  // Lines to the class file, counted.
  void Append(const std::string& lines);
  // The file written again as the class stands, where it has grown enough.
  void Compact();
};

// The class file is written again once it holds this much and twice what
// the class holds: far under what a class file is read up to.
constexpr std::size_t kCompactAtBytes = 1u << 20;

// A new device's secret: 32 hexadecimal digits from the system's random
// source.
std::string NewDevice();

}  // namespace classroom
