// Requests - the answers to the students' pages: the page itself, joining,
// reporting a contact and reading back what the class holds of a device.
// Every request is bounded and checked before anything is stored; a
// request that breaks a rule gets a 4xx answer and changes nothing.  The
// HTTP server (server/) hands each request here and sends the answer.
//
//   GET  /          the page
//   GET  /class     {"transit": 1}: the page is in a class
//   POST /join      {"code", "name", "device"?, "place"?} -> {"device", "place", "name", "transit"}
//   POST /report    {"code", "device", "line": "in"|"out", "time"} -> {"reports": [...]}
//   POST /reports   {"code", "device"} -> {"reports": [{"line", "time"}]}
//
// In a class on a real transit /class answers {"transit": 0, "sky": true},
// a join may name the student's own town ("town": a place's name, or
// "LAT,LON") and its answer holds "sky": {"date", "town", "latitude",
// "longitude", "drop": the black drop's seconds}; a report is {"contact":
// 1..4, "ut": a UT Julian date, "instead"?: the contact it was named
// before, withdrawn}, and the reports read back are {"contact", "ut"}.
#pragma once

#include "ClassModel.h"
#include "ClassRecord.h"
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

// A limit on a client's requests: `burst` at once, then one every
// `refillMilliseconds`.
struct RateLimit {
  double burst;
  double refillMilliseconds;
};

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string target;  // the path and query
  std::string body;
  std::string client;  // the peer's address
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

  std::mutex lock;
  ClassRecord record;
  std::size_t fileBytes = 0;  // the class file's size as this host wrote it
  int changes = 0;  // counts every change of the record, for the projector

 private:
  struct Bucket {
    RateLimit limit;
    double tokens;
    long long last;
  };
  Response Join(const nlohmann::json& body);
  Response AddReport(const nlohmann::json& body);
  Response AddContact(const nlohmann::json& body);
  // After the release of the model's times: a report the class held already
  // answered as held, any other refused; nothing before it.
  std::optional<Response> AfterRelease(const Report& report) const;
  // The place of a town a student named: a place of the class already, or
  // one added to `changed`; 0 with the refusal's answer in `refused`.
  int TownPlace(const std::string& town, ClassRecord& changed, Response& refused);
  Response ReportsOf(const std::string& device) const;
  // The client's bucket under `key`, filled up to `now`; nullptr when the
  // table of clients is full.
  Bucket* Refilled(const std::string& key, RateLimit limit, long long now);
  // Seconds until the bucket holds a request; 0: now.  No bucket (the
  // table is full): a refill's time.
  static int WaitOf(const Bucket* bucket, RateLimit limit);
  // Seconds until the client under `key` may send again; 0: now.
  int SecondsToWait(const std::string& key, RateLimit limit, long long now);
  // A request of the client's counted when it may send now (0); else the
  // seconds to wait, and nothing counted.
  int Take(const std::string& key, RateLimit limit, long long now);

  int transit_;
  TimeWindow windows_[2];  // the times a report of each line may have
  std::string page_;
  std::function<void(const std::string&)> append_;
  std::map<std::string, Bucket> buckets_;  // by what is limited and whose: an address, a device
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
