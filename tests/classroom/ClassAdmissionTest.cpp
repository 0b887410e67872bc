// Who may join a class and how fast: one address cannot fill it, nobody's
// wrong codes keep out a student with the QR code's key, and no number of
// addresses finds the typed code in a lesson.  Clients are addresses of
// the documentation ranges and of loopback, each standing for a device or
// a gateway; the host's clock is the test's own, so that minutes of a
// lesson take no wall time.
#include "classroom/ClassFile.h"
#include "classroom/Requests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace classroom;

namespace {

constexpr const char* kCode = "482193";
constexpr const char* kKey = "00112233445566778899aabbccddeeff";

class ClassAdmissionTest : public ::testing::Test {
 protected:
  ClassAdmissionTest() : host_(Record(), 1, "<!doctype html><title>korbalind</title>", [this](const std::string& line) { file_ += line; }) {
    file_ = FileHeader(host_.record);
  }

  static ClassRecord Record() {
    ClassRecord record;
    record.transit = 1;
    record.code = kCode;
    record.key = kKey;
    record.epoch = ClassEpoch(1);
    return record;
  }

  Response Post(const std::string& path, const std::string& body, const std::string& client) {
    return host_.Handle({"POST", path, body, client, now_});
  }
  Response JoinTyped(const std::string& name, const std::string& client, const std::string& code = kCode) {
    return Post("/join", R"({"code":")" + code + R"(","name":")" + name + "\"}", client);
  }
  Response JoinByKey(const std::string& name, const std::string& client) {
    return Post("/join", std::string(R"({"key":")") + kKey + R"(","name":")" + name + "\"}", client);
  }
  static std::string DeviceOf(const Response& r) {
    const std::size_t at = r.body.find("\"device\":\"");
    return at == std::string::npos ? std::string() : r.body.substr(at + 10, 32);
  }
  static bool Says(const Response& r, const std::string& reason) {
    return r.body.find("\"reason\":\"" + reason + "\"") != std::string::npos;
  }

  ClassHost host_;
  std::string file_;
  long long now_ = 0;
};

TEST_F(ClassAdmissionTest, SixtyJoinsFromOneAddressLeaveRoomAndTheTeacherRemovesOneWhoNeverReported) {
  std::vector<std::string> scripted;
  int held = 0;
  for (int i = 0; i < 60; ++i, now_ += 16) {
    const Response r = JoinTyped("Bot" + std::to_string(i), "192.0.2.66");
    if (r.status == 200) scripted.push_back(DeviceOf(r));
    else if (r.status == 429 && Says(r, "busy") && r.retryAfterSeconds > 0) ++held;
  }
  EXPECT_LE(scripted.size(), 12u) << "a dozen at once, no more";
  EXPECT_EQ(held + static_cast<int>(scripted.size()), 60) << "the rest are told to wait";
  EXPECT_EQ(host_.heldBackJoins, held) << "the page to join says joins are coming fast";
  EXPECT_EQ(host_.heldBackFrom, "192.0.2.66");
  const Response ada = JoinTyped("Ada", "198.51.100.4");
  ASSERT_EQ(ada.status, 200) << "a student at another address is in at once: " << ada.body;

  // One who never reported goes, and stays out; undone, comes back as before.
  ASSERT_FALSE(scripted.empty());
  const std::string silent = scripted.front();
  const int place = host_.record.StudentOf(silent)->place;
  ASSERT_TRUE(host_.RemoveStudent(silent));
  const Response back = Post("/join", std::string(R"({"code":")") + kCode + R"(","name":"Bot","device":")" + silent + "\"}", "192.0.2.66");
  EXPECT_EQ(back.status, 403);
  EXPECT_TRUE(Says(back, "removed")) << back.body;
  ASSERT_TRUE(host_.RestoreStudent(silent));
  ASSERT_NE(host_.record.StudentOf(silent), nullptr);
  EXPECT_EQ(host_.record.StudentOf(silent)->place, place);
  EXPECT_FALSE(host_.RestoreStudent(silent)) << "nothing to undo twice";
  // The file gives the same class back.
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(file_, read).kind, FileReading::Read);
  EXPECT_EQ(FileText(read), FileText(host_.record));
}

// Pages that wait as they are told, all behind one address: a class is in
// within a minute; a script's 57 joins take minutes.
TEST_F(ClassAdmissionTest, JoinsFromOneAddressComeAtAPaceAClassCanWaitFor) {
  const auto secondsToJoin = [&](int students, const std::string& gateway) {
    const long long start = now_;
    std::vector<long long> nextTry(static_cast<std::size_t>(students), start);
    int joined = 0;
    for (int tick = 0; tick < 2000 && joined < students; ++tick, now_ += 250) {
      for (int s = 0; s < students; ++s) {
        long long& next = nextTry[static_cast<std::size_t>(s)];
        if (next < 0 || next > now_) continue;
        const Response r = JoinTyped(gateway + " " + std::to_string(s), gateway);
        if (r.status == 200) next = -1, ++joined;
        else if (r.status == 429) next = now_ + 1000LL * r.retryAfterSeconds;
        else ADD_FAILURE() << r.status << " " << r.body;
      }
    }
    EXPECT_EQ(joined, students);
    return (now_ - start) / 1000.0;
  };
  EXPECT_LT(secondsToJoin(30, "203.0.113.1"), 60) << "a class behind one gateway";
  now_ += 600'000;
  EXPECT_GT(secondsToJoin(34, "203.0.113.2"), 50) << "the rest of the class's places, from one script";
}

// A classmate sends a wrong code every 2 s from the school's one address;
// the students behind it scan the QR code and all join.  Typing the code
// from that address waits, which is what the key is for.
TEST_F(ClassAdmissionTest, TheQrCodesKeyJoinsBehindAGatewaySendingWrongCodes) {
  const std::string gateway = "203.0.113.9";
  int joined = 0;
  for (int second = 0; second < 300; second += 2, now_ += 2000) {
    EXPECT_NE(Post("/join", R"({"code":"000000","name":"Mallory"})", gateway).status, 200);
    if (second % 30 == 10) {
      const Response r = JoinByKey("Student " + std::to_string(second), gateway);
      EXPECT_EQ(r.status, 200) << second << " s: " << r.body;
      joined += r.status == 200;
    }
  }
  EXPECT_EQ(joined, 10);
  EXPECT_EQ(JoinTyped("Typist", gateway).status, 429);
  // A wrong key is a wrong code.
  const Response wrongKey = Post("/join", R"({"key":"ffffffffffffffffffffffffffffffff","name":"Eve"})", "198.51.100.8");
  EXPECT_EQ(wrongKey.status, 403);
}

// Wrong codes from 256 addresses, each ten a second for 15 s: the server
// weighs only what the whole class's limit lets through, and at that pace
// the 900,000 six-digit codes take days.  The typed code is worn out for
// now; the key still joins, and the teacher's fresh code lets typists in
// again, while the devices in the class go on with the old one.
TEST_F(ClassAdmissionTest, WrongCodesFromManyAddressesFindNothingInALesson) {
  const std::string ada = DeviceOf(JoinTyped("Ada", "198.51.100.4"));
  ASSERT_EQ(ada.size(), 32u);
  int weighed = 0;
  const long long start = now_;
  for (int tenth = 0; tenth < 150; ++tenth, now_ += 100) {
    for (int a = 0; a < 256; ++a) {
      char code[8];
      std::snprintf(code, sizeof code, "%06d", 100000 + (tenth * 256 + a) * 7);
      const Response r = Post("/join", std::string(R"({"code":")") + code + R"(","name":"M"})", "127.0.1." + std::to_string(a));
      if (r.status == 403) ++weighed;
      else EXPECT_EQ(r.status, 429) << r.body;
    }
  }
  const double seconds = (now_ - start) / 1000.0;
  EXPECT_LE(weighed, 20 + 15 / 6 + 1) << "weighed in 15 s";
  const double daysToFind = 900'000 / 2 / (weighed / seconds) / 86'400;
  std::printf("wrong codes from 256 addresses for %.0f s: %d weighed; at that pace half the codes take %.1f days\n",
              seconds, weighed, daysToFind);
  EXPECT_GT(daysToFind, 2) << weighed << " weighed in " << seconds << " s";
  EXPECT_TRUE(host_.codeWornOut);
  const Response typed = JoinTyped("Ben", "198.51.100.5");
  EXPECT_EQ(typed.status, 429);
  EXPECT_TRUE(Says(typed, "worn")) << typed.body;
  EXPECT_EQ(JoinByKey("Cleo", "198.51.100.6").status, 200) << "the QR code joins";
  // Quiet for a while, the code's limit fills again, and the page to join
  // no longer says it is worn out.
  now_ += 10 * 60'000;
  EXPECT_EQ(JoinTyped("Eli", "198.51.100.10").status, 200);
  EXPECT_FALSE(host_.codeWornOut);
  for (int i = 0; i < 40 && !host_.codeWornOut; ++i, now_ += 10)
    Post("/join", R"({"code":"000001","name":"M"})", "127.0.2." + std::to_string(i));
  ASSERT_TRUE(host_.codeWornOut) << "worn out again by the next flood";

  ASSERT_TRUE(host_.NewCode("739105"));
  EXPECT_FALSE(host_.codeWornOut);
  EXPECT_EQ(JoinTyped("Ben", "198.51.100.5", "739105").status, 200) << "the fresh code";
  EXPECT_EQ(JoinTyped("Dan", "198.51.100.7").status, 403) << "the old code is no code";
  const double in = CrossingTime(1, Line::In, ClassEpoch(1));
  const Response report = Post("/report", std::string(R"({"code":")") + kCode + R"(","device":")" + ada +
                                             R"(","line":"in","time":)" + std::to_string(in) + "}", "198.51.100.4");
  EXPECT_EQ(report.status, 200) << "a device of the class needs no code: " << report.body;
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(file_, read).kind, FileReading::Read);
  EXPECT_EQ(read.code, "739105");
  EXPECT_EQ(read.key, kKey);
}

// Wrong codes from more addresses than the limits keep: the one quiet
// longest makes room, so that the page, the key and the class's devices
// are served.
TEST_F(ClassAdmissionTest, ThousandsOfAddressesCannotFillTheTableOfLimits) {
  const std::string ada = DeviceOf(JoinTyped("Ada", "198.51.100.4"));
  int weighed = 0;
  for (int a = 0; a < 4100; ++a, now_ += 1)
    weighed += Post("/join", R"({"code":"000000","name":"M"})", "127.0." + std::to_string(1 + a / 250) + "." + std::to_string(a % 250))
                   .status == 403;
  EXPECT_EQ(host_.Handle({"GET", "/", "", "198.51.100.9", now_}).status, 200);
  EXPECT_EQ(JoinByKey("Ben", "198.51.100.9").status, 200);
  EXPECT_EQ(Post("/reports", R"({"device":")" + ada + "\"}", "198.51.100.4").status, 200);
  // The table forgot the first addresses, and the class's own limit holds
  // all the same: the same addresses again, and as many others, find the
  // code no nearer.
  EXPECT_LE(weighed, 20 + 1);
  for (int round = 0; round < 2; ++round)
    for (int a = 0; a < 4100; ++a, now_ += 1)
      weighed += Post("/join", R"({"code":"000001","name":"M"})", "127.1." + std::to_string(round * 17 + a / 250) + "." +
                                                                      std::to_string(a % 250))
                     .status == 403;
  EXPECT_LE(weighed, 20 + 3) << "over " << now_ / 1000 << " s: the class's ten a minute, no more";
  EXPECT_TRUE(host_.codeWornOut);
}

TEST_F(ClassAdmissionTest, TheTeacherLetsOneLateStudentIntoAClosedClass) {
  ASSERT_TRUE(host_.SetLocked(true));
  EXPECT_EQ(JoinTyped("Early", "198.51.100.4").status, 409);
  host_.LetOneIn();
  const Response late = JoinTyped("Late", "198.51.100.5");
  ASSERT_EQ(late.status, 200) << late.body;
  const Response next = JoinTyped("Later", "198.51.100.6");
  EXPECT_EQ(next.status, 409);
  EXPECT_TRUE(Says(next, "locked"));
  EXPECT_TRUE(host_.record.locked);
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(file_, read).kind, FileReading::Read);
  EXPECT_TRUE(read.locked);
  ASSERT_EQ(read.students.size(), 1u);
  EXPECT_EQ(read.students[0].name, "Late");
}

}  // namespace
