// A class of pages in Chromium: thirty pages join the desktop program's
// class through loopback at once, step to their crossings and press "t";
// the projector's results are read back.
#include "ClassServerCheck.h"
#include "classroom/ClassModel.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

using namespace class_check;

namespace {

// The server's processor time (seconds) and its largest resident memory
// (MiB) so far, from the system's records of the process.
void ReportServerFigures(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  std::vector<std::string> fields;
  while (stat >> field) fields.push_back(field);
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line, peak;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) peak = line.substr(6);
  if (fields.size() > 15) {
    const double seconds = (std::stod(fields[13]) + std::stod(fields[14])) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("the class server: %.1f s of processor time, peak resident memory%s\n", seconds, peak.c_str());
  }
}

// The pages' figures, the median and the largest of each, in milliseconds.
void ReportPageFigures(const std::string& json) {
  const QJsonArray pages = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["pages"].toArray();
  for (const char* figure : {"firstPicture", "join", "report"}) {
    std::vector<double> values;
    for (const auto& page : pages) values.push_back(page.toObject()[figure].toDouble());
    if (values.empty()) continue;
    std::sort(values.begin(), values.end());
    std::printf("%s: median %.0f ms, largest %.0f ms, of %zu pages\n", figure, values[values.size() / 2], values.back(),
                values.size());
  }
}

// Xvfb, xdotool, node, Chromium and playwright-core, or why the test cannot
// run.
bool BrowserAndDisplay() {
  if (!e2e::RequireTools({"Xvfb", "xdotool", "node", "chromium"})) return false;
  if (!std::filesystem::exists(KORBALIND_SOURCE_DIR "/tests/web/node_modules/playwright-core")) {
    return e2e::Lacking("playwright-core (npm ci in tests/web)");
  }
  return true;
}

}  // namespace

// Thirty pages in Chromium join the class through loopback at once (the
// first time each asks whether a class is there, its connection drops),
// each steps its own clock to its own crossings and presses "t" there:
// most at the nearest step, a third a step late, and three slip, pressing
// well after the mark went in.  The projector's results hold every contact,
// give the Sun's distance within 1 % and mark the slips.
TEST(ClassEndToEnd, ThirtyPagesInChromiumMeasureTogether) {
  if (!BrowserAndDisplay()) return;
  e2e::XServer x(1280, 720);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  const int port = TestPort() + 1;
  e2e::Process program({KORBALIND_EXECUTABLE, "--class", "--port", std::to_string(port), "--page", KORBALIND_WEB_PAGE},
                       {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, dir.path());
  ASSERT_TRUE(WaitForServer(port)) << program.standardError();
  const std::string file = FileText(dir.path() + "/korbalind-class.tsv");
  const std::string code = Header(file, "code");
  const double epoch = std::stod(Header(file, "epoch"));

  constexpr int kPages = 30;
  constexpr double kStep = 0.1;
  QJsonObject moments;
  std::vector<int> slipped;
  for (int place = 1; place <= kPages; ++place) {
    const double in = classroom::CrossingTime(place, classroom::Line::In, epoch);
    const double out = classroom::CrossingTime(place, classroom::Line::Out, epoch);
    const double late = place % 3 == 0 ? kStep : 0;
    // A slip: pressed well after the mark went in, still nearer that
    // crossing than the other; where the mark then stands far from the
    // line (the mark turns with the line at some places, and a late press
    // there still lies near it).
    const double slipTime = in + std::min(0.45 * (out - in), 1.5);
    const int inLine = classroom::LineIndex(classroom::Line::In, epoch);
    const double offLine = std::abs(Simulation::ContactGeometryOf(classroom::ClassObserver(place, epoch), epoch + slipTime)
                                        .distance[Simulation::kObserver][inLine]);
    const double sweep = 2 * Simulation::kPi / Simulation::SynodicPeriod;  // the line's speed, AU a day
    const bool slips = slipped.size() < 3 && place % 2 == 1 && offLine / sweep > 0.6;
    if (slips) slipped.push_back(place);
    const long inSteps = std::lround((slips ? slipTime : in + late) / kStep);
    const long outSteps = std::lround((out + late) / kStep);
    moments[QString::number(place)] = QJsonArray{static_cast<int>(inSteps), static_cast<int>(outSteps)};
  }
  ASSERT_EQ(slipped.size(), 3u);
  const QJsonObject script{{"url", QString::fromStdString("http://127.0.0.1:" + std::to_string(port) + "/?lang=en")},
                           {"code", QString::fromStdString(code)},
                           {"pages", kPages},
                           {"moments", moments},
                           {"seconds", 270},
                           {"dropProbes", 1},
                           {"out", QString::fromStdString(dir.path() + "/pages")}};
  e2e::Process node({"node", KORBALIND_SOURCE_DIR "/tests/web/class.mjs",
                     QJsonDocument(script).toJson(QJsonDocument::Compact).toStdString()},
                    {}, KORBALIND_SOURCE_DIR "/tests/web");
  const std::optional<int> status = node.waitExit(290s);
  ASSERT_TRUE(status.has_value() && *status == 0) << node.standardError() << FileText(dir.path() + "/pages/class.json");
  const std::string pages = FileText(dir.path() + "/pages/class.json");
  ReportPageFigures(pages);
  EXPECT_EQ(pages.find("not sent"), std::string::npos) << pages;
  EXPECT_EQ(pages.find("page error"), std::string::npos) << pages;
  // A page that joined shows its picture at once, before the student's
  // first key: the Earth is on it.
  for (const auto& page : QJsonDocument::fromJson(QByteArray::fromStdString(pages)).object()["pages"].toArray())
    EXPECT_GT(page.toObject()["earth"].toInt(), 100) << "page " << page.toObject()["number"].toInt();

  SaveResultsPage(x, KORBALIND_BUILD_DIR "/class-results-browser.png");
  ASSERT_FALSE(e2e::WaitForPicture(dir.path() + "/korbalind01.bmp").isNull());
  const std::string csv = SavedText(dir.path() + "/korbalind01.csv");
  ExpectOneTable(csv);
  for (const classroom::LineFit& fit : ResultsOfClass(dir.path()).lines) {
    EXPECT_NEAR(fit.sunDistance, 1.0, 0.01) << "r = " << fit.sunDistance << " +- " << fit.uncertainty;
    EXPECT_LE(std::abs(fit.sunDistance - fit.exactDistance), fit.uncertainty) << "r = " << fit.sunDistance << " +- " << fit.uncertainty;
  }
  int rowsIn = 0;
  for (const CsvRow& row : CsvRows(csv)) {
    const bool slip = row.line == "in" && std::find(slipped.begin(), slipped.end(), row.place) != slipped.end();
    rowsIn += row.line == "in";
    EXPECT_EQ(row.farOff, slip) << row.place << " " << row.line;
  }
  EXPECT_EQ(rowsIn, kPages) << csv;
  ReportServerFigures(program.pid());
  program.signal(SIGTERM);
  EXPECT_TRUE(program.waitExit(10s).has_value());
}

// A student with the keyboard alone, as a blind student or one who uses
// no pointer joins and observes: Tab to the fields and "join", Enter;
// Tab to the picture, "m", single steps to the first crossing, the live
// region saying what the magnified picture shows and foretelling nothing;
// Tab to the contact button, Enter.  The teacher's program holds the
// contact at the step the student took it; axe-core finds no WCAG 2.2 A
// or AA violation on the page to join or on the device.
TEST(ClassEndToEnd, AStudentJoinsStepsAndReportsWithTheKeyboardAlone) {
  if (!BrowserAndDisplay()) return;
  e2e::XServer x(1280, 720);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  const int port = TestPort() + 4;
  e2e::Process program({KORBALIND_EXECUTABLE, "--class", "--port", std::to_string(port), "--page", KORBALIND_WEB_PAGE},
                       {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, dir.path());
  ASSERT_TRUE(WaitForServer(port)) << program.standardError();
  const std::string file = FileText(dir.path() + "/korbalind-class.tsv");
  const double epoch = std::stod(Header(file, "epoch"));
  constexpr double kStep = 0.1;
  constexpr int kRead = 6;
  const double in = classroom::CrossingTime(1, classroom::Line::In, epoch);
  const int steps = static_cast<int>(std::lround(in / kStep)) + 2;  // two past the crossing
  const QJsonObject script{{"url", QString::fromStdString("http://127.0.0.1:" + std::to_string(port) + "/?lang=en")},
                           {"code", QString::fromStdString(Header(file, "code"))},
                           {"steps", steps},
                           {"read", kRead},
                           {"out", QString::fromStdString(dir.path() + "/keyboard")}};
  e2e::Process node({"node", KORBALIND_SOURCE_DIR "/tests/web/keyboard.mjs",
                     QJsonDocument(script).toJson(QJsonDocument::Compact).toStdString()},
                    {}, KORBALIND_SOURCE_DIR "/tests/web");
  const std::optional<int> status = node.waitExit(200s);
  const std::string json = FileText(dir.path() + "/keyboard/keyboard.json");
  ASSERT_TRUE(status.has_value() && *status == 0) << node.standardError() << json;
  const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  EXPECT_TRUE(result["join"].toArray().isEmpty()) << "the page to join: " << json;
  EXPECT_TRUE(result["device"].toArray().isEmpty()) << "the device: " << json;
  const std::string panel = result["panel"].toString().toStdString();
  EXPECT_EQ(panel.rfind("place 1", 0), 0u) << panel;
  // What the magnified picture showed as the mark went in, and no step
  // foretold.
  std::string said;
  for (const QJsonValue& words : result["said"].toArray()) said += words.toString().toStdString() + "\n";
  EXPECT_EQ(said.find("step"), std::string::npos) << said;
  EXPECT_TRUE(said.find("the mark is on the first line.") != std::string::npos ||
              said.find("the mark is in the shadow") != std::string::npos)
      << said;
  EXPECT_NE(said.find("Earth radii from the line"), std::string::npos) << said;
  // The teacher's program holds the contact at the step it was taken.
  const std::string held = FileText(dir.path() + "/korbalind-class.tsv");
  const std::size_t report = held.find("\nreport\t");
  ASSERT_NE(report, std::string::npos) << held;
  const std::string line = held.substr(report + 1, held.find('\n', report + 1) - report - 1);
  EXPECT_NEAR(std::stod(line.substr(line.rfind('\t') + 1)), steps * kStep, 1e-6) << line;
  program.signal(SIGTERM);
  EXPECT_TRUE(program.waitExit(10s).has_value());
}

namespace {

// What the page kept of its clock, step and magnifier, from its JSON.
struct KeptView {
  double at = -1, step = 0;
  bool magnified = false;
};

KeptView KeptViewOf(const QJsonValue& kept) {
  const QJsonObject o = kept.toObject();
  return {o["at"].toDouble(-1), o["step"].toDouble(), o["magnified"].toBool()};
}

}  // namespace

// One page through a lesson's mishaps: a wrong code is said to be one;
// "join" sent twice at once makes one student; a reload comes back
// observing where it stood, without the form, with its contact learnt
// back; the teacher's program killed while the student reports: the page
// says so at once, and when the program is started again in the same
// folder the contact arrives by itself, with the time the student took;
// the teacher's "o" then puts the model's times on the page (asked for
// now and then).
TEST(ClassEndToEnd, APageLosesNoContactThroughAReloadAndAKilledTeachersProgram) {
  if (!BrowserAndDisplay()) return;
  e2e::XServer x(1024, 768);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  const int port = TestPort() + 2;
  const std::vector<std::string> command = {KORBALIND_EXECUTABLE, "--class", "--port", std::to_string(port), "--page",
                                            KORBALIND_WEB_PAGE};
  const std::vector<std::string> env = {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  auto program = std::make_unique<e2e::Process>(command, env, dir.path());
  ASSERT_TRUE(WaitForServer(port)) << program->standardError();
  const std::string file = FileText(dir.path() + "/korbalind-class.tsv");
  const double epoch = std::stod(Header(file, "epoch"));
  // The first student's crossings, in the steps of 0.05 d the page takes.
  const int inSteps = static_cast<int>(std::lround(classroom::CrossingTime(1, classroom::Line::In, epoch) / 0.05));
  const int outSteps = static_cast<int>(std::lround(classroom::CrossingTime(1, classroom::Line::Out, epoch) / 0.05));
  const std::string out = dir.path() + "/page";
  const QJsonObject script{{"url", QString::fromStdString("http://127.0.0.1:" + std::to_string(port) + "/?lang=en")},
                           {"code", QString::fromStdString(Header(file, "code"))},
                           {"name", "Ayşe"},
                           {"inSteps", inSteps},
                           {"outSteps", outSteps},
                           {"out", QString::fromStdString(out)}};
  e2e::Process node({"node", KORBALIND_SOURCE_DIR "/tests/web/reload.mjs",
                     QJsonDocument(script).toJson(QJsonDocument::Compact).toStdString()},
                    {}, KORBALIND_SOURCE_DIR "/tests/web");
  // Does what the page asks to the teacher's program, until the page is
  // done, for at most four minutes.
  bool killed = false, started = false, released = false;
  for (int i = 0; i < 2400 && node.running(); ++i) {
    const std::string asked = FileText(out + "/ask");
    if (asked == "kill" && !killed) {
      program->signal(SIGKILL);
      program->waitExit(5s);
      killed = true;
      std::ofstream(out + "/done-kill") << "done";
    } else if (asked == "start" && !started) {
      program = std::make_unique<e2e::Process>(command, env, dir.path());
      ASSERT_TRUE(WaitForServer(port)) << program->standardError();
      started = true;
      std::ofstream(out + "/done-start") << "done";
    }
    // Once the contact out has arrived, the teacher releases the model's
    // times (a report after the release would be refused): past the page
    // to join, "o", which the class file keeps.
    const std::string held = FileText(dir.path() + "/korbalind-class.tsv");
    if (started && !released && held.find("\tout\t") != std::string::npos) {
      ASSERT_TRUE(WaitForPage(x)) << "the page to join";
      x.keys({"space"});
      std::this_thread::sleep_for(300ms);
      x.keys({"o"});
      for (int wait = 0; wait < 100 && FileText(dir.path() + "/korbalind-class.tsv").find("\nreleased\n") == std::string::npos; ++wait)
        std::this_thread::sleep_for(100ms);
      released = true;
    }
    std::this_thread::sleep_for(100ms);
  }
  const std::optional<int> status = node.waitExit(10s);
  const std::string json = FileText(out + "/reload.json");
  ASSERT_TRUE(status.has_value() && *status == 0) << node.standardError() << json;
  const QJsonObject seen = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();

  EXPECT_EQ(seen["wrongCode"].toString().toStdString(), "That is not the class code.") << json;
  // The reload: observing again where it stood, not asking to join.
  const KeptView before = KeptViewOf(seen["beforeReload"].toObject()["kept"]);
  const KeptView after = KeptViewOf(seen["afterReload"].toObject()["kept"]);
  EXPECT_GT(before.at, 1) << json;
  EXPECT_DOUBLE_EQ(after.at, before.at) << json;
  EXPECT_DOUBLE_EQ(after.step, 0.05) << json;
  EXPECT_TRUE(after.magnified) << json;
  EXPECT_FALSE(seen["afterReload"].toObject()["formShown"].toBool()) << json;
  char shown[32];
  std::snprintf(shown, sizeof shown, "Time: %.1f days", before.at);
  EXPECT_TRUE(seen["afterReload"].toObject()["label"].toString().contains(shown)) << shown << " in " << json;
  // The program gone: said at once; back: the contact is there.
  EXPECT_TRUE(seen["gone"].toObject()["state"].toString().contains("does not answer")) << json;
  const QString backState = seen["back"].toObject()["state"].toString();
  EXPECT_FALSE(backState.contains("does not answer")) << json;
  EXPECT_TRUE(backState.contains("released the model's times")) << "and the page says so: " << json;
  // The model's times, released meanwhile, beside the student's own.
  EXPECT_TRUE(seen["back"].toObject()["panel"].toString().contains("the model: in t = ")) << json;

  // The class file: one student, each contact with the time the page took.
  classroom::ClassRecord record;
  ASSERT_EQ(classroom::ReadClassFile(FileText(dir.path() + "/korbalind-class.tsv"), record).kind, classroom::FileReading::Read);
  ASSERT_EQ(record.students.size(), 1u) << "a double tap makes one student";
  EXPECT_EQ(record.students[0].name, "Ayşe");
  ASSERT_EQ(record.reports.size(), 2u);
  for (const classroom::Report& r : record.reports) {
    const double taken = seen[r.line == classroom::Line::In ? "inTime" : "outTime"].toDouble();
    EXPECT_NEAR(r.time, taken, 5e-4) << (r.line == classroom::Line::In ? "in" : "out");
  }
  program->signal(SIGTERM);
  EXPECT_TRUE(program->waitExit(10s).has_value());
}

namespace {

// One thing the teacher does, and what the pages `pages` must then say in
// their element `where`: written for follow.mjs, which answers with how
// long each page took.
QJsonObject SeenAfter(const std::string& out, int event, const std::vector<int>& pages, const std::string& text,
                      const std::string& where, const std::function<void()>& act) {
  QJsonArray numbers;
  for (const int page : pages) numbers.append(page);
  const QJsonObject expected{{"pages", numbers}, {"text", QString::fromStdString(text)}, {"where", QString::fromStdString(where)}};
  // Written beside, then renamed: the script never reads half of it.
  const std::string name = out + "/expect-" + std::to_string(event) + ".json";
  std::ofstream(name + ".part") << QJsonDocument(expected).toJson(QJsonDocument::Compact).toStdString();
  std::filesystem::rename(name + ".part", name);
  act();
  const std::string seen = out + "/seen-" + std::to_string(event) + ".json";
  for (int wait = 0; wait < 400 && !std::filesystem::exists(seen); ++wait) std::this_thread::sleep_for(100ms);
  return QJsonDocument::fromJson(QByteArray::fromStdString(FileText(seen))).object();
}

}  // namespace

// Ten pages in Chromium behind one address, as behind a school's gateway,
// scan the QR code's address and join while a classmate at that address
// sends a wrong code every 2 s; then they follow the teacher's keys on the
// projector: a student removed on the page to join, a report removed on
// the results page, the class closed and the model's times released each
// reach the pages concerned, in words, within 5 s (the pages ask every 3 s).
TEST(ClassEndToEnd, ThePagesFollowTheTeachersKeysWithinSeconds) {
  if (!BrowserAndDisplay()) return;
  e2e::XServer x(1024, 768);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  const int port = TestPort() + 4;
  e2e::Process program({KORBALIND_EXECUTABLE, "--class", "--port", std::to_string(port), "--page", KORBALIND_WEB_PAGE},
                       {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, dir.path());
  ASSERT_TRUE(WaitForServer(port)) << program.standardError();
  const std::string file = FileText(dir.path() + "/korbalind-class.tsv");
  const std::string code = Header(file, "code");
  const double epoch = std::stod(Header(file, "epoch"));
  const std::string out = dir.path() + "/follow";
  constexpr int kPages = 10;
  const QJsonObject script{{"url", QString::fromStdString("http://127.0.0.1:" + std::to_string(port) + "/?lang=en")},
                           {"code", QString::fromStdString(code)},
                           {"key", QString::fromStdString(Header(file, "key"))},
                           {"pages", kPages},
                           {"events", 5},
                           {"out", QString::fromStdString(out)}};
  e2e::Process node({"node", KORBALIND_SOURCE_DIR "/tests/web/follow.mjs",
                     QJsonDocument(script).toJson(QJsonDocument::Compact).toStdString()},
                    {}, KORBALIND_SOURCE_DIR "/tests/web");
  // The classmate's first wrong codes use up the address's allowance for
  // them at once; then one every 2 s keeps it used up.
  const auto wrongCode = [&] { return Post(port, "/join", R"({"code":"000000","name":"Mallory"})").status; };
  for (int i = 0; i < 15 && wrongCode() != 429; ++i) {
  }
  int wrongCodes = 0;
  for (int wait = 0; wait < 1800 && node.running() && !std::filesystem::exists(out + "/devices.json"); ++wait) {
    if (wait % 20 == 0) wrongCode(), ++wrongCodes;
    std::this_thread::sleep_for(100ms);
  }
  const QJsonObject devices = QJsonDocument::fromJson(QByteArray::fromStdString(FileText(out + "/devices.json"))).object();
  ASSERT_EQ(devices.size(), kPages) << node.standardError() << FileText(out + "/follow.json");
  EXPECT_GE(wrongCodes, 1) << "wrong codes sent while the pages joined";
  // Typed from that address, the right code waits: the key is what joined them.
  wrongCode();
  EXPECT_EQ(Post(port, "/join", R"({"code":")" + code + R"(","name":"Typist"})").status, 429);
  // Pages 1 and 2 report their crossing in, sent for them here.
  classroom::ClassRecord record;
  ASSERT_EQ(classroom::ReadClassFile(FileText(dir.path() + "/korbalind-class.tsv"), record).kind, classroom::FileReading::Read);
  for (const char* page : {"1", "2"}) {
    const std::string device = devices[page].toString().toStdString();
    const classroom::Student* student = record.StudentOf(device);
    ASSERT_NE(student, nullptr) << page;
    const double in = classroom::CrossingTime(student->place, classroom::Line::In, epoch);
    const Reply r = Post(port, "/report", R"({"code":")" + code + R"(","device":")" + device + R"(","line":"in","time":)" +
                                              std::to_string(in) + "}");
    ASSERT_EQ(r.status, 200) << r.body;
  }
  ASSERT_TRUE(WaitForPage(x)) << "the page to join";
  const auto keys = [&](const std::vector<std::string>& names) {
    return [&x, names] {
      for (const std::string& key : names) {
        x.keys({key});
        std::this_thread::sleep_for(300ms);
      }
    };
  };
  struct Event {
    std::vector<int> pages;
    std::string text, where;
    std::function<void()> act;
  };
  const std::vector<Event> events = {
      {{1, 2}, "the teacher's program has it", "#class-contacts", [] {}},
      // On the page to join: the first student to come, picked and removed.
      {{1}, "The teacher removed this device from the class", "#class-state", keys({"Down", "x"})},
      // On the results: the one report left, picked and removed.
      {{2}, "removed by the teacher", "#class-contacts", keys({"k", "Down", "x"})},
      {{2, 3}, "The teacher has closed the class to new students.", "#class-state", keys({"l"})},
      {{2, 3}, "The teacher has released the model's times", "#class-state", keys({"o"})},
  };
  for (std::size_t e = 0; e < events.size(); ++e) {
    const Event& event = events[e];
    const QJsonObject seen = SeenAfter(out, static_cast<int>(e) + 1, event.pages, event.text, event.where, event.act);
    for (const int page : event.pages) {
      const QJsonObject mine = seen[QString::number(page)].toObject();
      const double ms = mine["ms"].toDouble(-1);
      std::printf("event %zu, page %d: %.0f ms\n", e + 1, page, ms);
      EXPECT_GE(ms, 0) << "event " << e + 1 << ", page " << page << ": " << mine["text"].toString().toStdString();
      EXPECT_LE(ms, 5000) << "event " << e + 1 << ", page " << page;
    }
  }
  const std::optional<int> status = node.waitExit(60s);
  EXPECT_TRUE(status.has_value() && *status == 0) << node.standardError() << FileText(out + "/follow.json");
  // The class file holds what the pages were told.
  classroom::ClassRecord after;
  ASSERT_EQ(classroom::ReadClassFile(FileText(dir.path() + "/korbalind-class.tsv"), after).kind, classroom::FileReading::Read);
  EXPECT_EQ(after.StudentOf(devices["1"].toString().toStdString()), nullptr);
  EXPECT_TRUE(after.reports.empty());
  EXPECT_TRUE(after.locked);
  EXPECT_TRUE(after.released);
  std::filesystem::copy_file(out + "/page-2.png", KORBALIND_BUILD_DIR "/follow-page-2.png",
                             std::filesystem::copy_options::overwrite_existing);
}
