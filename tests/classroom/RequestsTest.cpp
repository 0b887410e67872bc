// The answers to the students' pages: joining, reporting and reading back,
// and every kind of bad request refused with the class unchanged.
#include "classroom/ClassFile.h"
#include "classroom/Requests.h"

#include <gtest/gtest.h>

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
  // The transit number is the 1 given to the host's constructor.
  EXPECT_EQ(host_.Handle({"GET", "/class", "", "192.0.2.7", 0}).body, R"({"transit":1})");

  const Response joined = Post("/join", R"({"code":"4821","name":"Jürgen"})");
  ASSERT_EQ(joined.status, 200);
  EXPECT_NE(joined.body.find(R"("place":1)"), std::string::npos) << joined.body;
  const std::string device = Join("Ada");
  EXPECT_EQ(host_.record.StudentOf(device)->place, 2);

  const std::string report = R"({"code":"4821","device":")" + device + R"(","line":"in","time":8.3})";
  Response r = Post("/report", report);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"({"reports":[{"line":"in","time":8.3}]})");
  r = Post("/report", R"({"code":"4821","device":")" + device + R"(","line":"in","time":8.4})");
  EXPECT_EQ(r.body, R"({"reports":[{"line":"in","time":8.4}]})") << "the second replaces the first";
  r = Post("/reports", R"({"code":"4821","device":")" + device + R"("})");
  EXPECT_EQ(r.body, R"({"reports":[{"line":"in","time":8.4}]})");

  // Joining again from the same device keeps the place and the reports.
  r = Post("/join", R"({"code":"4821","name":"Ada L.","device":")" + device + R"("})");
  // The device id in the body marks this as a rejoin: Ada keeps place 2 instead of becoming a
  // third student.
  EXPECT_NE(r.body.find(R"("place":2)"), std::string::npos) << r.body;
  EXPECT_EQ(host_.record.students.size(), 2u);
  EXPECT_EQ(host_.record.reports.size(), 1u);

  // What was answered stands in the file, and the file gives it back.
  ClassRecord back;
  // The host passes only the lines of accepted requests to its writer, so the header is put in
  // front here. Replaying two joins, two reports and the rejoin must give the host's present
  // record.
  ASSERT_TRUE(ReadClassFile(FileHeader(Record()) + file_, back));
  EXPECT_EQ(FileText(back), FileText(host_.record));
}

TEST_F(RequestsTest, BadRequestsAreRefusedAndChangeNothing) {
  const std::string device = Join("Ada");
  Post("/report", R"({"code":"4821","device":")" + device + R"(","line":"out","time":9.5})");
  const std::string before = FileText(host_.record);
  const std::string fileBefore = file_;
  // This fragment has no braces, so each case can add its own remaining fields and close the
  // object.
  const std::string me = R"("code":"4821","device":")" + device + "\"";
  // The statuses separate the kinds of refusal: 403 for a wrong, missing or non-text code, 400 for
  // unreadable JSON or a field of the wrong type, and 422 for a well-formed value that the class
  // does not accept. A body that is too long gives 413, a path that is too long 414.
  const struct {
    const char* method;
    std::string path, body;
    int status;
  } cases[] = {
      {"POST", "/join", R"({"code":"1234","name":"Eve"})", 403},
      {"POST", "/join", R"({"name":"Eve"})", 403},
      {"POST", "/join", R"({"code":4821,"name":"Eve"})", 403},
      {"POST", "/join", R"({"code":"4821","name":"<script>alert(1)</script>"})", 422},
      {"POST", "/join", R"({"code":"4821","name":""})", 422},
      {"POST", "/join", R"({"code":"4821","name":"Eve","place":99})", 422},
      {"POST", "/join", R"({"code":"4821","name":"Eve","place":"7"})", 400},
      {"POST", "/join", R"({"code":"4821","name":"Eve")", 400},
      {"POST", "/join", "[1,2,3]", 400},
      {"POST", "/join", "", 400},
      {"POST", "/join", R"({"code":"4821","name":")" + std::string(2000, 'a') + "\"}", 413},
      {"POST", "/report", "{" + me + R"(,"line":"sideways","time":9})", 400},
      {"POST", "/report", "{" + me + R"(,"line":"in","time":"9"})", 400},
      {"POST", "/report", "{" + me + R"(,"line":"in","time":1e300})", 422},
      {"POST", "/report", "{" + me + R"(,"line":"in"})", 400},
      {"POST", "/report", R"({"code":"4821","device":"0123456789abcdef0123456789abcdef","line":"in","time":9})", 404},
      {"POST", "/report", R"({"code":"9999","device":")" + device + R"(","line":"in","time":9})", 403},
      {"GET", "/report", "", 405},
      {"GET", "/../../etc/passwd", "", 404},
      {"GET", "/korbalind-class.tsv", "", 404},
      {"GET", "/%2e%2e/secret", "", 404},
      {"GET", "/" + std::string(300, 'a'), "", 414},
      {"DELETE", "/", "", 404},
  };
  for (const auto& c : cases) {
    // The clock moves on for each case, so that none is turned away with 429 before its own fault
    // is looked at.
    const Response r = host_.Handle({c.method, c.path, c.body, "192.0.2.7", now_ += 1000});
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << " " << c.body.substr(0, 80) << ": " << r.body;
    EXPECT_EQ(r.contentType, "application/json");
  }
  EXPECT_EQ(FileText(host_.record), before);
  // The file is compared as well, since a line written and then undone in memory would come back
  // at the next reading.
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
