// The answers to the students' pages: joining, reporting and reading back,
// and every kind of bad request refused with the class unchanged.
#include "classroom/ClassFile.h"
#include "classroom/Requests.h"
#include "classroom/Results.h"
#include "classroom/StudentReports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

using namespace classroom;

class RequestsTest : public ::testing::Test {
 protected:
  // The writer appends to file_, which is declared after host_ and so does not exist yet while
  // host_ is constructed. It may therefore be called only by later requests, not by the ClassHost
  // constructor.
  RequestsTest() : host_(Record(), 1, "<!doctype html><title>korbalind</title>", [this](const std::string& line) {
                     // Throwing before the append makes a failed write leave nothing in file_.
                     if (diskFull_) throw std::runtime_error("disk full");
                     file_ += line;
                   }) {}

  // It is static because it runs before the fixture's members exist. It also gives an equal record
  // again later, when a test needs the header that belongs to file_.
  static ClassRecord Record() {
    ClassRecord record;
    record.code = "4821";
    record.epoch = 283.8;
    return record;
  }

  Response Post(const std::string& path, const std::string& body, const std::string& client = "192.0.2.7") {
    // Every request moves the clock on by 1000, which keeps ordinary tests clear of the limit on
    // floods.
    return host_.Handle({"POST", path, body, client, now_ += 1000});
  }

  // Joins and gives the device's secret.
  std::string Join(const std::string& name) {
    // The name goes into the JSON text unescaped, so callers must not pass quotes or backslashes.
    const Response r = Post("/join", R"({"code":"4821","name":")" + name + R"("})");
    // A gtest ASSERT may only stand in a function returning void, so this one uses EXPECT and
    // carries on after a failure.
    EXPECT_EQ(r.status, 200) << r.body;
    // The 10 is the length of the searched text, from the quote before "device" to the one that
    // opens its value. The id itself is the next 32 characters.
    const std::size_t at = r.body.find("\"device\":\"") + 10;
    return r.body.substr(at, 32);
  }

  ClassHost host_;
  std::string file_;
  bool diskFull_ = false;
  long long now_ = 0;
};

TEST_F(RequestsTest, AStudentJoinsReportsAndReadsBack) {
  const Response page = host_.Handle({"GET", "/", "", "192.0.2.7", 0});
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
  EXPECT_NE(page.body.find("korbalind"), std::string::npos);
  EXPECT_EQ(host_.Handle({"GET", "/class", "", "192.0.2.7", 0}).body, R"({"released":false,"transit":1})");

  const Response joined = Post("/join", R"({"code":"4821","name":"Jürgen"})");
  ASSERT_EQ(joined.status, 200);
  EXPECT_NE(joined.body.find(R"("place":1)"), std::string::npos) << joined.body;
  const std::string device = Join("Ada");
  EXPECT_EQ(host_.record.StudentOf(device)->place, 2);

  const std::string report = R"({"code":"4821","device":")" + device + R"(","line":"in","time":8.3})";
  Response r = Post("/report", report);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"({"locked":false,"released":false,"removed":[],"reports":[{"line":"in","time":8.3}]})");
  r = Post("/report", R"({"code":"4821","device":")" + device + R"(","line":"in","time":8.4})");
  EXPECT_EQ(r.body, R"({"locked":false,"released":false,"removed":[],"reports":[{"line":"in","time":8.4}]})") << "the second replaces the first";
  r = Post("/reports", R"({"code":"4821","device":")" + device + R"("})");
  EXPECT_EQ(r.body, R"({"locked":false,"released":false,"removed":[],"reports":[{"line":"in","time":8.4}]})");

  // Joining again from the same device keeps the place and the reports.
  const std::string fileBefore = file_;
  r = Post("/join", R"({"code":"4821","name":"Ada L.","device":")" + device + R"("})");
  EXPECT_NE(r.body.find(R"("place":2)"), std::string::npos) << r.body;
  EXPECT_NE(r.body.find(R"("name":"Ada")"), std::string::npos) << "the first name stays: " << r.body;
  EXPECT_EQ(file_, fileBefore) << "a reload's join changes nothing";
  EXPECT_EQ(host_.record.students.size(), 2u);
  EXPECT_EQ(host_.record.reports.size(), 1u);

  // What was answered stands in the file, and the file gives it back.
  ClassRecord back;
  ASSERT_EQ(ReadClassFile(FileHeader(Record()) + file_, back).kind, FileReading::Read);
  EXPECT_EQ(FileText(back), FileText(host_.record));
}

// The teacher's keys: a locked class takes no new student but lets its own
// join again; the model's times released tell every device so; both kept
// in the file, which a restart reads back.
TEST_F(RequestsTest, TheTeacherLocksTheClassAndReleasesTheModelsTimes) {
  const std::string device = Join("Ada");
  ASSERT_TRUE(host_.SetLocked(true));
  Response r = Post("/join", R"({"code":"4821","name":"Ben"})");
  EXPECT_EQ(r.status, 409);
  EXPECT_NE(r.body.find(R"("reason":"locked")"), std::string::npos) << r.body;
  r = Post("/join", R"({"code":"4821","name":"Ada","device":")" + device + R"("})");
  EXPECT_EQ(r.status, 200) << "a reload of a student's page joins again";
  r = Post("/reports", R"({"code":"4821","device":")" + device + R"("})");
  EXPECT_NE(r.body.find(R"("released":false)"), std::string::npos) << r.body;
  ASSERT_TRUE(host_.Release());
  r = Post("/reports", R"({"code":"4821","device":")" + device + R"("})");
  EXPECT_NE(r.body.find(R"("released":true)"), std::string::npos) << r.body;
  ClassRecord back;
  ASSERT_EQ(ReadClassFile(FileHeader(Record()) + file_, back).kind, FileReading::Read);
  EXPECT_TRUE(back.locked);
  EXPECT_TRUE(back.released);
  EXPECT_EQ(FileText(back), FileText(host_.record));
  // Opened again: new students join.
  ASSERT_TRUE(host_.SetLocked(false));
  EXPECT_EQ(Post("/join", R"({"code":"4821","name":"Ben"})").status, 200);
  // A key whose line cannot be written changes nothing.
  diskFull_ = true;
  EXPECT_FALSE(host_.SetLocked(true));
  EXPECT_FALSE(host_.record.locked);
}

// The teacher removes a slipped report, and a ghost student with all their
// reports: both kept in the file, and the removed device joins no more.
TEST_F(RequestsTest, TheTeacherRemovesAReportOrAStudent) {
  const std::string ada = Join("Ada"), ghost = Join("Ghost");
  for (const std::string& device : {ada, ghost}) {
    Post("/report", R"({"code":"4821","device":")" + device + R"(","line":"in","time":8.3})");
    Post("/report", R"({"code":"4821","device":")" + device + R"(","line":"out","time":9.5})");
  }
  ASSERT_EQ(host_.record.reports.size(), 4u);
  EXPECT_TRUE(host_.RemoveReport(ada, Line::Out));
  EXPECT_FALSE(host_.RemoveReport(ada, Line::Out)) << "nothing left to remove";
  EXPECT_TRUE(host_.RemoveStudent(ghost));
  ASSERT_EQ(host_.record.students.size(), 1u);
  ASSERT_EQ(host_.record.reports.size(), 1u);
  EXPECT_EQ(host_.record.reports[0].device, ada);
  const Response again = Post("/join", R"({"code":"4821","name":"Ghost","device":")" + ghost + R"("})");
  EXPECT_EQ(again.status, 403);
  EXPECT_NE(again.body.find(R"("reason":"removed")"), std::string::npos) << again.body;
  // A page that kept the removed report sends it again after a reload: it
  // stays out; a new time for the line is the student's own again.
  Response r = Post("/report", R"({"code":"4821","device":")" + ada + R"(","line":"out","time":9.5})");
  EXPECT_EQ(r.status, 409);
  EXPECT_NE(r.body.find(R"("reason":"removed")"), std::string::npos) << r.body;
  ASSERT_EQ(host_.record.reports.size(), 1u);
  // A known device joins again whatever name it sends now.
  EXPECT_EQ(Post("/join", R"({"code":"4821","name":"","device":")" + ada + R"("})").status, 200);
  ClassRecord back;
  ASSERT_EQ(ReadClassFile(FileHeader(Record()) + file_, back).kind, FileReading::Read);
  EXPECT_EQ(FileText(back), FileText(host_.record)) << "a restart agrees";
  EXPECT_TRUE(back.Removed({ada, Line::Out, 9.5}));
  // The record written whole and read back keeps the removed device out.
  ClassRecord whole;
  ASSERT_EQ(ReadClassFile(FileText(host_.record), whole).kind, FileReading::Read);
  EXPECT_EQ(whole.Join(ghost, "Ghost", 0), Outcome::Removed);
  // A page's own file, which still holds the ghost and Ada's removed
  // report, brings neither back into the results.
  ClassRecord pages = Record();
  pages.Join(ghost, "Ghost", 0);
  pages.AddReport(ghost, Line::In, 8.3);
  pages.Join(ada, "Ada", 0);
  pages.AddReport(ada, Line::Out, 9.5);
  const Results results = WorkOut({host_.record, pages});
  ASSERT_EQ(results.rows.size(), 1u);
  EXPECT_EQ(results.rows[0].device, ada);
  EXPECT_EQ(results.rows[0].line, Line::In);
}

TEST_F(RequestsTest, BadRequestsAreRefusedAndChangeNothing) {
  const std::string device = Join("Ada");
  Post("/report", R"({"code":"4821","device":")" + device + R"(","line":"out","time":9.5})");
  const std::string before = FileText(host_.record);
  const std::string fileBefore = file_;
  const std::string me = R"("code":"4821","device":")" + device + "\"";
  const struct {
    const char* method;
    std::string path, body;
    int status;
    const char* reason;  // what the page tells its student
  } cases[] = {
      {"POST", "/join", R"({"code":"1234","name":"Eve"})", 403, "code"},
      {"POST", "/join", R"({"name":"Eve"})", 403, "code"},
      {"POST", "/join", R"({"code":4821,"name":"Eve"})", 403, "code"},
      {"POST", "/join", R"({"code":"4821","name":"<script>alert(1)</script>"})", 422, "name"},
      {"POST", "/join", R"({"code":"4821","name":""})", 422, "name"},
      {"POST", "/join", R"({"code":"4821","name":"Eve","place":99})", 422, "place"},
      {"POST", "/join", R"({"code":"4821","name":"Eve","place":"7"})", 400, "place"},
      // A body that is no JSON object holds no code.
      {"POST", "/join", R"({"code":"4821","name":"Eve")", 403, "code"},
      {"POST", "/join", "[1,2,3]", 403, "code"},
      {"POST", "/join", "", 403, "code"},
      // A wrong code is told nothing more, whatever else is wrong.
      {"POST", "/join", R"({"code":"1234","name":"<b>","place":99})", 403, "code"},
      {"POST", "/reports", R"({"code":"1234","device":"0123456789abcdef0123456789abcdef"})", 403, "code"},
      {"POST", "/join", R"({"code":"4821","name":")" + std::string(2000, 'a') + "\"}", 413, "request"},
      {"POST", "/report", "{" + me + R"(,"line":"sideways","time":9})", 400, "request"},
      {"POST", "/report", "{" + me + R"(,"line":"in","time":"9"})", 400, "request"},
      {"POST", "/report", "{" + me + R"(,"line":"in","time":1e300})", 422, "time"},
      {"POST", "/report", "{" + me + R"(,"line":"in"})", 400, "request"},
      // Outside the class's transit: at the next transit, and before any
      // mark can touch the line.
      {"POST", "/report", "{" + me + R"(,"line":"in","time":592.7})", 422, "time"},
      {"POST", "/report", "{" + me + R"(,"line":"in","time":-0.5})", 422, "time"},
      {"POST", "/report", R"({"code":"4821","device":"0123456789abcdef0123456789abcdef","line":"in","time":9})", 404, "device"},
      {"GET", "/report", "", 405, "request"},
      {"GET", "/../../etc/passwd", "", 404, "request"},
      {"GET", "/korbalind-class.tsv", "", 404, "request"},
      {"GET", "/%2e%2e/secret", "", 404, "request"},
      {"GET", "/" + std::string(300, 'a'), "", 414, "request"},
      {"DELETE", "/", "", 404, "request"},
  };
  for (const auto& c : cases) {
    const Response r = host_.Handle({c.method, c.path, c.body, "192.0.2.7", now_ += 1000});
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << " " << c.body.substr(0, 80) << ": " << r.body;
    EXPECT_EQ(r.contentType, "application/json");
    EXPECT_NE(r.body.find(std::string(R"("reason":")") + c.reason + "\""), std::string::npos) << c.body.substr(0, 80) << ": " << r.body;
  }
  EXPECT_EQ(FileText(host_.record), before);
  EXPECT_EQ(file_, fileBefore);
}

TEST_F(RequestsTest, AFloodIsHeldBackWhileOthersGoOn) {
  const std::string device = Join("Ada");
  const std::string other = Join("Ben");
  const std::string report = R"({"code":"4821","device":")" + device + R"(","line":"in","time":)";
  int refused = 0;
  for (int i = 0; i < 200; ++i) {
    // All 200 requests carry the same time, so no allowance can build up again between them.
    const Response r = host_.Handle({"POST", "/report", report + std::to_string(7 + i / 1000.0) + "}", "192.0.2.7", now_});
    refused += r.status == 429;
  }
  // Exactly kBurstRequests get through, so the join made before has not used up any of the
  // device's burst.
  EXPECT_EQ(refused, 200 - static_cast<int>(kBurstRequests));
  // The accepted reports are all for the same line, so each replaced the one before.
  EXPECT_EQ(host_.record.reports.size(), 1u);
  // This report comes from the same client address as the flood, but with the other device's id.
  EXPECT_EQ(Post("/report", R"({"code":"4821","device":")" + other + R"(","line":"in","time":8})").status, 200)
      << "another device is not held back";
  now_ += 10'000;
  EXPECT_EQ(Post("/report", report + "7.5}").status, 200) << "the device goes on after a pause";
}

// Guessing the code: from one address a few wrong codes, then one every 20
// s, and then even the right code waits, so that a wrong code and the
// right one cannot be told apart faster; a student at another address
// joins meanwhile, and a student already in the class at the guesser's
// address goes on reporting.
TEST_F(RequestsTest, GuessingTheCodeTakesDaysWhileStudentsJoin) {
  const std::string guesser = "192.0.2.66";
  const std::string neighbour = Join("Ada");  // joined from the guesser's address before
  int checked = 0, held = 0;
  // An hour of guesses, ten a second.
  for (int i = 0; i < 36'000; ++i) {
    now_ += 100;
    char code[8];
    std::snprintf(code, sizeof code, "%04d", 1000 + i % 9000);
    const Response r = host_.Handle({"POST", "/join", std::string(R"({"code":")") + code + R"(","name":"Mallory"})", guesser, now_});
    if (r.status == 429) {
      ++held;
      EXPECT_NE(r.body.find("\"retry\":"), std::string::npos) << r.body;
      EXPECT_GT(r.retryAfterSeconds, 0);
      continue;
    }
    ++checked;
    EXPECT_TRUE(r.status == 403 || (r.status == 200 && std::string(code) == "4821")) << code << ": " << r.body;
  }
  EXPECT_LE(checked, 10 + 3600 / 20 + 1) << "a few mistakes, then three a minute";
  EXPECT_GT(held, 35'000);
  // After the first mistakes, the 9,000 codes take more than two days.
  EXPECT_GT(9000.0 / ((checked - 10) / 60.0) / 60 / 24, 2.0);
  // Held back, the right code from the guesser's address, for a new
  // device, waits too.
  Response last = {};
  for (int i = 0; i < 20 && last.status != 429; ++i)
    last = host_.Handle({"POST", "/join", R"({"code":"1111","name":"Mallory"})", guesser, now_});
  ASSERT_EQ(last.status, 429);
  EXPECT_EQ(host_.Handle({"POST", "/join", R"({"code":"4821","name":"Mallory"})", guesser, now_}).status, 429);
  EXPECT_EQ(Post("/join", R"({"code":"4821","name":"Ben"})", "198.51.100.4").status, 200) << "another address joins";
  EXPECT_EQ(host_.Handle({"POST", "/report", R"({"code":"4821","device":")" + neighbour + R"(","line":"in","time":8})",
                          guesser, now_ += 100})
                .status,
            200)
      << "a student in the class at the guesser's address goes on";
}

// Made-up devices, far more than the server keeps clients for, with the
// right code: each is refused, and nothing is kept for them, so that the
// class's own students go on.
TEST_F(RequestsTest, AFloodOfMadeUpDevicesKeepsNothingAndLocksNobodyOut) {
  const std::string device = Join("Ada");
  for (int i = 0; i < 10'000; ++i) {
    char madeUp[40];
    std::snprintf(madeUp, sizeof madeUp, "%032x", i);
    const Response r = host_.Handle(
        {"POST", "/report", std::string(R"({"code":"4821","line":"in","time":8,"device":")") + madeUp + "\"}", "192.0.2.9", now_});
    ASSERT_EQ(r.status, 404) << i << ": " << r.body;
  }
  EXPECT_EQ(Post("/report", R"({"code":"4821","device":")" + device + R"(","line":"in","time":8})", "198.51.100.4").status, 200);
  EXPECT_EQ(Post("/join", R"({"code":"4821","name":"Ben"})", "198.51.100.5").status, 200);
}

// A device known for a while that sends ten reports a second for ten
// seconds: its burst, then four a second, neither fewer nor more.
TEST_F(RequestsTest, ADevicesLimitRefillsAndHoldsBackOverTime) {
  const std::string device = Join("Ada");
  ASSERT_EQ(Post("/report", R"({"code":"4821","device":")" + device + R"(","line":"in","time":7})").status, 200);
  now_ += 60'000;  // a minute's quiet fills the bucket, but no fuller
  int accepted = 0;
  for (int i = 0; i < 100; ++i) {
    now_ += 100;
    const Response r = host_.Handle({"POST", "/report",
                                     R"({"code":"4821","device":")" + device + R"(","line":"in","time":)" +
                                         std::to_string(8 + i / 1000.0) + "}",
                                     "192.0.2.7", now_});
    accepted += r.status == 200;
  }
  const double expected = kBurstRequests + 10'000 / kRefillMilliseconds;
  EXPECT_NEAR(accepted, expected, 1.5);
}

TEST_F(RequestsTest, WhatCannotBeWrittenIsNotKept) {
  const std::string device = Join("Ada");
  diskFull_ = true;
  // The writer's exception passes through Handle to the caller, and the record must be as it was
  // before the request. Otherwise the class would hold something that is lost when its file is
  // read again.
  EXPECT_THROW(Post("/report", R"({"code":"4821","device":")" + device + R"(","line":"in","time":8})"), std::runtime_error);
  EXPECT_THROW(Post("/join", R"({"code":"4821","name":"Ben"})"), std::runtime_error);
  EXPECT_TRUE(host_.record.reports.empty());
  // Only Ada remains, who joined before the writer began to fail.
  EXPECT_EQ(host_.record.students.size(), 1u);
}

// No answers copied: after the teacher releases the model's times a new
// report is refused (one the class held, sent again, is answered as held);
// after "x" the student may time the contact again, and the new time is
// taken and counted while the removed one, sent again, stays out.
TEST_F(RequestsTest, NoReportAfterTheReleaseAndANewOneAfterARemoval) {
  const std::string ada = Join("Ada"), bea = Join("Bea");
  const auto report = [&](const std::string& device, double time) {
    return Post("/report", R"({"code":"4821","device":")" + device + R"(","line":"in","time":)" + std::to_string(time) + "}");
  };
  ASSERT_EQ(report(ada, 8.3).status, 200);
  ASSERT_TRUE(host_.RemoveReport(ada, Line::In));
  Response r = report(ada, 8.3);
  EXPECT_EQ(r.status, 409);
  EXPECT_NE(r.body.find(R"("reason":"removed")"), std::string::npos) << r.body;
  // The page learns of the removal from what it reads back, and the
  // student's page says so (the device's own record of the answer).
  r = Post("/reports", R"({"code":"4821","device":")" + ada + "\"}");
  ASSERT_EQ(r.status, 200);
  EXPECT_NE(r.body.find(R"("removed":[{"line":"in","time":8.3)"), std::string::npos) << r.body;
  StudentReports page;
  page.Time(Line::In, 8.3);
  ASSERT_TRUE(page.NextToSend().has_value());
  page.Answer({{"", Line::In, 8.3}});
  ASSERT_EQ(page.Of(Line::In).delivery, Delivery::Held);
  page.Answer({}, {{"", Line::In, 8.3}});
  EXPECT_EQ(page.Of(Line::In).delivery, Delivery::Refused);
  EXPECT_EQ(page.Of(Line::In).refusal, "removed");
  ASSERT_EQ(report(ada, 8.4).status, 200) << "timed again: another report";
  const Results counted = WorkOut({host_.record});
  ASSERT_EQ(counted.rows.size(), 1u) << "the new time counts, the removed one not";
  EXPECT_DOUBLE_EQ(counted.rows[0].time, 8.4);

  ASSERT_TRUE(host_.Release());
  r = report(bea, 8.35);
  EXPECT_EQ(r.status, 409);
  EXPECT_NE(r.body.find(R"("reason":"released")"), std::string::npos) << r.body;
  EXPECT_EQ(report(ada, 8.4).status, 200) << "what the class held, sent again";
  EXPECT_EQ(report(ada, 8.45).status, 409) << "a time changed after the release";
  EXPECT_EQ(host_.record.reports.size(), 1u);
  EXPECT_DOUBLE_EQ(host_.record.reports[0].time, 8.4);
  r = Post("/reports", R"({"code":"4821","device":")" + bea + "\"}");
  EXPECT_NE(r.body.find(R"("released":true)"), std::string::npos) << "the pages go on asking, and learn it: " << r.body;

  // A student the teacher removed learns it wherever the page asks.
  ASSERT_TRUE(host_.RemoveStudent(bea));
  for (const char* path : {"/reports", "/report"}) {
    r = Post(path, R"({"code":"4821","device":")" + bea + R"(","line":"in","time":8.35})");
    EXPECT_EQ(r.status, 403) << path;
    EXPECT_NE(r.body.find(R"("reason":"removed")"), std::string::npos) << path << ": " << r.body;
  }
}

// The class file stays bounded: 64 devices each replacing its contact at
// the server's pace, a report a quarter second, for a lesson's 45 minutes
// on the host's clock (10,800 reports each), grow it past its limit for
// writing again and again, and it is written again as the class stands, far under
// what a class file is read up to; read back, it gives the class exactly,
// also the report the teacher removed, which stays out.
TEST(ClassFileBounds, AFileOfReportsReplacedAgainAndAgainIsWrittenAgainAsTheClassStands) {
  ClassRecord start;
  start.transit = 1;
  start.code = "4821";
  start.epoch = 283.8;
  std::string file = FileHeader(start);
  int rewrites = 0;
  std::size_t largest = 0;
  ClassHost host(start, 1, "page", [&](const std::string& lines) { file += lines; largest = std::max(largest, file.size()); },
                 [&](const std::string& whole) { file = whole, ++rewrites; });
  long long now = 0;
  std::vector<std::string> devices;
  for (int s = 0; s < 64; ++s) {
    const Response joined = host.Handle({"POST", "/join", R"({"code":"4821","name":"S)" + std::to_string(s) + R"("})",
                                         "192.0.2." + std::to_string(s), now += 10});
    ASSERT_EQ(joined.status, 200) << joined.body;
    devices.push_back(joined.body.substr(joined.body.find("\"device\":\"") + 10, 32));
  }
  const TimeWindow window = ReportWindow(Line::In, start.epoch);
  // A lesson's 45 minutes at a device's pace, a report each quarter second.
  constexpr int kRounds = 45 * 60 * 4;
  for (int round = 0; round < kRounds; ++round) {
    now += 250;
    for (const std::string& device : devices) {
      const double time = window.first + (window.last - window.first) * (0.3 + 0.4 * round / static_cast<double>(kRounds));
      char body[160];
      std::snprintf(body, sizeof body, R"({"code":"4821","device":"%s","line":"in","time":%.6f})", device.c_str(), time);
      ASSERT_EQ(host.Handle({"POST", "/report", body, "192.0.2.7", now}).status, 200);
    }
    if (round == kRounds / 2) {
      ASSERT_TRUE(host.RemoveReport(devices[0], Line::In));
    }
  }
  EXPECT_GE(rewrites, 1);
  EXPECT_LT(largest, 2 * kCompactAtBytes + 4096) << "never far past the limit for writing again";
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(file, read).kind, FileReading::Read);
  EXPECT_EQ(FileText(read), FileText(host.record));
  ASSERT_EQ(read.removedReports.size(), 1u);
  EXPECT_EQ(read.reports.size(), 64u) << "device 0 timed again after the removal";
}
