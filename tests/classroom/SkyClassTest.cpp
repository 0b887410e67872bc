// A class on a real transit: its file read back as written, its places
// given out in turn, the pages' joins and reports judged against the sky
// (a town with its own place, the Sun down, a time of no contact), and its
// timings reduced to the Sun's distance with an honest range, a slip found,
// before and after the program is started again from its file.
#include "classroom/ClassFile.h"
#include "classroom/Requests.h"
#include "classroom/SkyClass.h"
#include "sky/De405.h"
#include "sky/SkyConstants.h"
#include "sky/SunDistance.h"
#include "sky/TimeScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>

using namespace classroom;

namespace {

// 2012 June 5, 0h UT (the Julian date by hand: 2 456 083.5).
constexpr double kJune5th2012 = 2'456'083.5;

ClassRecord SkyRecord() {
  ClassRecord record;
  record.code = "4821";
  record.skyDate = kJune5th2012;
  for (const char* name : {"Vardø", "Sydney", "Tokyo", "Honolulu"}) record.AddPlace(*Sky::PlaceFromText(name));
  return record;
}

std::string Field(const std::string& body, const std::string& name) {
  const std::size_t at = body.find("\"" + name + "\":");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 3;
  const std::size_t to = body.find_first_of(",}", from);
  std::string value = body.substr(from, to - from);
  if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

class SkyClassTest : public ::testing::Test {
 protected:
  SkyClassTest() : host_(SkyRecord(), 0, "<!doctype html>", [this](const std::string& line) {
                     if (diskFull_) throw std::runtime_error("disk full");
                     file_ += line;
                   }) {}

  Response Post(const std::string& path, const std::string& body) {
    return host_.Handle({"POST", path, body, "192.0.2.7", now_ += 1000});
  }
  Response Join(const std::string& name, const std::string& more = "") {
    return Post("/join", R"({"code":"4821","name":")" + name + "\"" + more + "}");
  }
  Response Report(const std::string& device, int contact, double ut) {
    char body[160];
    std::snprintf(body, sizeof body, R"({"code":"4821","device":"%s","contact":%d,"ut":%.9f})", device.c_str(), contact, ut);
    return Post("/report", body);
  }

  ClassHost host_;
  std::string file_;
  bool diskFull_ = false;
  long long now_ = 0;
};

// The contacts of 2012 at a place by JPL's DE405 (the tests' reader),
// in UT; none where the file cannot be read.
std::optional<Sky::TimedPlace> De405Contacts(const Sky::Place& place) {
  static const std::unique_ptr<SkyTests::De405> de405 = SkyTests::De405::Read();
  if (de405 == nullptr) return std::nullopt;
  const Sky::Passage centre = Sky::PassageSeenFrom(*de405, Sky::Body::Venus, {}, Sky::TtFromUt(kJune5th2012 + 1));
  return Sky::TimedPlaceOf(*de405, place, centre);
}

bool De405Missing() {
  const char* ci = std::getenv("CI");
  if (ci != nullptr && std::string(ci) == "true") ADD_FAILURE() << "missing under CI: " << SkyTests::kDe405File;
  return true;
}

}  // namespace

TEST(SkyClassFile, ItsLinesReadBackAsWritten) {
  ClassRecord record = SkyRecord();
  ASSERT_EQ(record.Join("0123456789abcdef0123456789abcdef", "Ada", 0), Outcome::Done);
  ASSERT_EQ(record.Join("fedcba9876543210fedcba9876543210", "Bea", 0), Outcome::Done);
  ASSERT_EQ(record.AddContact("0123456789abcdef0123456789abcdef", 2, 2'456'084.4321), Outcome::Done);
  ASSERT_EQ(record.AddContact("0123456789abcdef0123456789abcdef", 3, 2'456'084.6901), Outcome::Done);
  ASSERT_EQ(record.AddContact("fedcba9876543210fedcba9876543210", 2, 2'456'084.4330), Outcome::Done);
  record.AddPlace({"Tromsø school", 69.6496, 18.956});
  std::string text = FileText(record) + RemoveReportLine("fedcba9876543210fedcba9876543210", Line::In, 2);
  // A later report of the same contact replaces the first; a place out of
  // its order, and a contact V, are no lines of a class.
  text += "contact\t0123456789abcdef0123456789abcdef\t2\t2456084.4322\n";
  text += "place\t9\t0\t0\tNowhere\ncontact\t0123456789abcdef0123456789abcdef\t5\t2456084.5\n";
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(text, read).kind, FileReading::Read);
  EXPECT_TRUE(read.ObservesTheSky());
  EXPECT_EQ(read.skyDate, kJune5th2012);
  EXPECT_EQ(read.code, "4821");
  ASSERT_EQ(read.skyPlaces.size(), 5u);
  EXPECT_EQ(read.skyPlaces[0].name, "Vardø");
  EXPECT_EQ(read.skyPlaces[4].name, "Tromsø school");
  EXPECT_DOUBLE_EQ(read.skyPlaces[4].latitude, 69.6496);
  ASSERT_EQ(read.students.size(), 2u);
  EXPECT_EQ(read.students[1].place, 2);
  ASSERT_EQ(read.reports.size(), 2u);
  EXPECT_EQ(read.reports[0].contact, 2);
  EXPECT_DOUBLE_EQ(read.reports[0].time, 2'456'084.4322);
  EXPECT_EQ(read.reports[1].contact, 3);
  ASSERT_EQ(read.removedReports.size(), 1u);
  EXPECT_EQ(read.removedReports[0].contact, 2);
  // A file cut in its header is no class yet.
  ClassRecord cut;
  EXPECT_EQ(ReadClassFile(text.substr(0, text.find("code")), cut).kind, FileReading::HeaderCut);
}

TEST(SkyClassRecord, DevicesTakeThePlacesInTurn) {
  ClassRecord record = SkyRecord();
  std::vector<int> places;
  for (int i = 0; i < 9; ++i) {
    const std::string device = std::string(31, 'a') + static_cast<char>('0' + i);
    ASSERT_EQ(record.Join(device, "S" + std::to_string(i), 0), Outcome::Done);
    places.push_back(record.StudentOf(device)->place);
  }
  EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 1}));
  // A place handed out on paper is one of the class's.
  EXPECT_EQ(record.Join(std::string(32, 'b'), "Paper", 4), Outcome::Done);
  EXPECT_EQ(record.Join(std::string(32, 'c'), "Paper", 5), Outcome::BadPlace);
  // A contact is I to IV, within the class's days.
  EXPECT_EQ(record.AddContact(std::string(32, 'b'), 0, kJune5th2012), Outcome::BadTime);
  EXPECT_EQ(record.AddContact(std::string(32, 'b'), 5, kJune5th2012), Outcome::BadTime);
  EXPECT_EQ(record.AddContact(std::string(32, 'b'), 2, kJune5th2012 + 5000), Outcome::BadTime);
  EXPECT_EQ(record.AddContact(std::string(32, 'b'), 2, std::nan("")), Outcome::BadTime);
}

TEST_F(SkyClassTest, AJoinGetsItsPlaceAndATownOfItsOwnWhereTheSunIsUp) {
  EXPECT_EQ(host_.Handle({"GET", "/class", "", "192.0.2.7", 0}).body, R"({"released":false,"sky":true,"transit":0})");
  const Response first = Join("Ada");
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(Field(first.body, "town"), "Vardø");
  EXPECT_EQ(Field(first.body, "latitude"), "70.3705");
  EXPECT_EQ(Field(first.body, "date"), "2456083.5");
  // Paris sees III and IV after sunrise: its own place, its line before
  // the join's in the file.
  const Response paris = Join("Bob", R"(,"town":"paris")");
  ASSERT_EQ(paris.status, 200) << paris.body;
  EXPECT_EQ(Field(paris.body, "place"), "5");
  EXPECT_EQ(Field(paris.body, "town"), "Paris");
  EXPECT_NE(file_.find("place\t5\t"), std::string::npos);
  EXPECT_LT(file_.find("place\t5\t"), file_.find("\tBob\n"));
  // A second student of the same town shares its place.
  EXPECT_EQ(Field(Join("Cy", R"(,"town":"Paris")").body, "place"), "5");
  // The Antarctic Peninsula in the southern winter: the Sun never rises
  // there at any contact.  Atlantis is on no list.
  const Response south = Join("Di", R"(,"town":"-65, -64")");
  EXPECT_EQ(south.status, 422);
  EXPECT_EQ(Field(south.body, "reason"), "sun");
  EXPECT_EQ(Field(Join("Ed", R"(,"town":"Atlantis")").body, "reason"), "town");
  EXPECT_EQ(host_.record.skyPlaces.size(), 5u) << "a town refused adds no place";
  // A town typed with tabs is named by its degrees: its line stays one line.
  const Response tabbed = Join("Fay", R"(,"town":"10\t,\t20")");
  ASSERT_EQ(tabbed.status, 200) << tabbed.body;
  EXPECT_NE(tabbed.body.find(R"("town":"10.0000, 20.0000")"), std::string::npos) << tabbed.body;
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(FileHeader(SkyRecord()) + file_, read).kind, FileReading::Read);
  EXPECT_EQ(read.skyPlaces.size(), 6u);
  EXPECT_EQ(read.students.size(), 4u);
}

TEST_F(SkyClassTest, AReportThatCannotHaveBeenSeenIsRefusedWithItsReason) {
  const std::string ada = Field(Join("Ada").body, "device");    // Vardø
  const std::string bob = Field(Join("Bob", R"(,"town":"Paris")").body, "device");
  // NASA's geocentric contacts of 2012 (Espenak): II 22:27:34, III
  // 04:31:40 UT; a place's stand within minutes of them.
  const double second = kJune5th2012 + (22 + 27 / 60.0 + 34 / 3600.0) / 24;
  Response r = Report(ada, 2, second);
  EXPECT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Field(Report(ada, 2, second + 2.0 / 24).body, "reason"), "contact");
  EXPECT_EQ(Field(Report(ada, 5, second).body, "reason"), "request") << Report(ada, 5, second).body;
  // Seventeen days on, within the class's days but of no transit; a
  // contact of 2^32 + 1, no contact (it would wrap to I).
  EXPECT_EQ(Field(Report(ada, 1, kJune5th2012 + 17).body, "reason"), "contact");
  EXPECT_EQ(Field(Post("/report", R"({"code":"4821","device":")" + ada + R"(","contact":4294967297,"ut":2456084.43})").body, "reason"),
            "request");
  // Paris at 22:27 UT: the Sun set there at about 19:50 UT.
  EXPECT_EQ(Field(Report(bob, 2, second).body, "reason"), "sun");
  EXPECT_EQ(host_.record.reports.size(), 1u);
  // The disk full: nothing is answered as kept.
  diskFull_ = true;
  EXPECT_THROW(Report(ada, 3, kJune5th2012 + 1 + (4 + 31 / 60.0) / 24), std::runtime_error);
  EXPECT_EQ(host_.record.reports.size(), 1u);
}

// A class on Mercury's transit of 2032: its file says so in a line of its
// own (one of Venus has none), the join tells the page the planet, and
// timings 1 s off at four places far apart (III and IV, as DE405 has them)
// give the Sun's distance within a range that holds it.
TEST(SkyClassMercury, TheFileTheJoinAndTheDistanceOfA2032Class) {
  ClassRecord record;
  record.code = "4821";
  record.skyDate = 2'463'549.5;  // 2032 November 13, 0h UT
  record.skyPlanet = Sky::Body::Mercury;
  const std::vector<const char*> places = {"Paris", "Cape Town", "Kerguelen", "Cairo"};
  for (const char* name : places) record.AddPlace(*Sky::PlaceFromText(name));
  EXPECT_EQ(FileHeader(SkyRecord()).find("planet"), std::string::npos) << "a class of Venus's file is as it was";
  ASSERT_NE(FileHeader(record).find("\nplanet\tmercury\n"), std::string::npos) << FileHeader(record);
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(FileHeader(record), read).kind, FileReading::Read);
  EXPECT_EQ(read.skyPlanet, Sky::Body::Mercury);
  // A planet it does not know is no file to judge Venus's contacts by.
  std::string misspelt = FileHeader(record);
  misspelt.replace(misspelt.find("\tmercury\n"), 9, "\tmercurx\n");
  ClassRecord unread;
  EXPECT_EQ(ReadClassFile(misspelt, unread).kind, FileReading::NoClassFile) << misspelt;

  const std::unique_ptr<SkyTests::De405> de405 = SkyTests::De405::Read();
  if (de405 == nullptr) {
    De405Missing();
    return;
  }
  std::string file;
  long long now = 0;
  ClassHost host(record, 0, "<!doctype html>", [&](const std::string& line) { file += line; });
  const Sky::Passage centre = Sky::PassageSeenFrom(*de405, Sky::Body::Mercury, {}, Sky::TtFromUt(record.skyDate + 0.37));
  ASSERT_TRUE(centre.transit());
  std::mt19937 random(20321113);
  std::normal_distribution<double> error(0, 1);
  for (int student = 0; student < 8; ++student) {
    const Response joined =
        host.Handle({"POST", "/join", R"({"code":"4821","name":"M)" + std::to_string(student) + "\"}", "192.0.2.7", now += 1000});
    ASSERT_EQ(joined.status, 200) << joined.body;
    EXPECT_NE(joined.body.find("\"planet\":\"mercury\""), std::string::npos) << joined.body;
    const std::string device = Field(joined.body, "device");
    const int place = std::stoi(Field(joined.body, "place"));
    const Sky::TimedPlace there = Sky::TimedPlaceOf(*de405, host.record.skyPlaces[static_cast<std::size_t>(place - 1)], centre);
    for (const Sky::Contact c : {Sky::kThird, Sky::kFourth}) {
      ASSERT_TRUE(there.contacts[c].has_value());
      char body[160];
      std::snprintf(body, sizeof body, R"({"code":"4821","device":"%s","contact":%d,"ut":%.9f})", device.c_str(), c + 1,
                    Sky::UtFromTt(*there.contacts[c]) + error(random) / Sky::kSecondsPerDay);
      const Response r = host.Handle({"POST", "/report", body, "192.0.2.7", now += 1000});
      ASSERT_EQ(r.status, 200) << r.body;
    }
  }
  SkyClassModel model = SkyModelOf(host.record);
  ASSERT_EQ(model.transit.planet, Sky::Body::Mercury);
  const SkyResults results = WorkOutSky({host.record}, model);
  ASSERT_EQ(results.rows.size(), 16u);
  ASSERT_TRUE(results.fit.fitted);
  EXPECT_LE(results.fit.lowKm, Sky::kAstronomicalUnitKm);
  EXPECT_GE(results.fit.highKm, Sky::kAstronomicalUnitKm);
}

// Two students at each of the four places time II and III with errors of
// 3 s (seeded), one of them slipping by a minute; the class's Sun's
// distance holds the astronomical unit within its range, the slip is
// found, and the class taken up again from its file gives the same.
TEST_F(SkyClassTest, TheClassTimingsGiveTheSunsDistanceWithTheSlipFound) {
  std::mt19937 random(20120605);
  std::normal_distribution<double> error(0, 3);
  std::string slipper;
  for (int student = 0; student < 8; ++student) {
    const Response joined = Join("S" + std::to_string(student));
    const std::string device = Field(joined.body, "device");
    const int place = std::stoi(Field(joined.body, "place"));
    const std::optional<Sky::TimedPlace> contacts = De405Contacts(host_.record.skyPlaces[static_cast<std::size_t>(place - 1)]);
    if (!contacts) {
      De405Missing();
      return;
    }
    for (const Sky::Contact c : {Sky::kSecond, Sky::kThird}) {
      ASSERT_TRUE(contacts->contacts[c].has_value());
      const double ut = Sky::UtFromTt(*contacts->contacts[c]);
      const bool slip = student == 5 && c == Sky::kThird;
      if (slip) slipper = device;
      const Response r = Report(device, c + 1, ut + (error(random) + (slip ? 60 : 0)) / Sky::kSecondsPerDay);
      ASSERT_EQ(r.status, 200) << r.body;
    }
  }
  SkyClassModel model = SkyModelOf(host_.record);
  const SkyResults results = WorkOutSky({host_.record}, model);
  ASSERT_EQ(results.rows.size(), 16u);
  ASSERT_TRUE(results.fit.fitted);
  EXPECT_LE(results.fit.lowKm, Sky::kAstronomicalUnitKm);
  EXPECT_GE(results.fit.highKm, Sky::kAstronomicalUnitKm);
  EXPECT_LT(results.fit.highKm - results.fit.lowKm, 0.2 * Sky::kAstronomicalUnitKm) << "a range that says something";
  EXPECT_NEAR(results.exact.km, Sky::kAstronomicalUnitKm, 1) << "r0";
  EXPECT_EQ(results.fit.used, 15);
  for (const SkyResultRow& row : results.rows) {
    const bool slip = row.device == slipper && row.judged.timing.contact == Sky::kThird;
    EXPECT_EQ(row.judged.seen == Sky::Seen::Slip, slip) << row.name;
  }
  // Two students at each place, each timing II and III: two contacts.
  for (int place = 1; place <= 4; ++place) EXPECT_EQ(results.contactsOfPlace[place], 2) << place;
  EXPECT_EQ(results.places.size(), 4u);
  // Taken up from the file, as after a power cut.
  ClassRecord read;
  ASSERT_EQ(ReadClassFile(FileHeader(SkyRecord()) + file_, read).kind, FileReading::Read);
  SkyClassModel again = SkyModelOf(read);
  const SkyResults after = WorkOutSky({read}, again);
  EXPECT_EQ(after.fit.km, results.fit.km);
  EXPECT_EQ(after.fit.used, results.fit.used);
}
