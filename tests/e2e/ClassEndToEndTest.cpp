// The class measuring together, end to end: the real program with --class
// under Xvfb, a class of thirty devices joining and reporting through
// loopback, the projector's results page and its CSV read back, and the
// class taken up again after the program was killed.
#include "ClassServerCheck.h"
#include "classroom/ClassModel.h"
#include "support/TempDir.h"

#include <cmath>
#include <sstream>

using namespace class_check;

namespace {

// The errors of the class: the step before or after, none, and three
// students who slip a line and report for "in" their "out" moment.
double ErrorOf(int place) { return place % 3 == 0 ? 0.1 : place % 3 == 1 ? -0.1 : 0; }
bool Slips(int place) { return place % 10 == 3; }

}  // namespace

TEST(ClassEndToEnd, AClassOfThirtyGivesTheSunsDistanceAndSurvivesAKill) {
  if (!e2e::RequireTools({"Xvfb", "xdotool", "zbarimg"})) return;
  e2e::XServer x(1920, 1080);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  { std::ofstream(dir.path() + "/page.html") << "<!doctype html><title>korbalind</title>"; }
  const int port = TestPort();
  const std::vector<std::string> command = {KORBALIND_EXECUTABLE, "--class", "--port", std::to_string(port), "--page", "page.html"};
  const std::vector<std::string> env = {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  auto program = std::make_unique<e2e::Process>(command, env, dir.path());
  ASSERT_TRUE(WaitForServer(port)) << program->standardError();
  EXPECT_NE(program->standardError().find("with the code"), std::string::npos) << program->standardError();
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  // The page to join: its QR code names the server's port.
  ASSERT_TRUE(WaitForPage(x));
  const std::string address = QrCodeOnScreen(x, dir.path());
  EXPECT_EQ(address.rfind("http://", 0), 0u) << address;

  const std::string file = FileText(dir.path() + "/korbalind-class.tsv");
  // The QR code carries the class's key, which joins without the code.
  EXPECT_TRUE(address.ends_with(":" + std::to_string(port) + "/#k=" + Header(file, "key"))) << address << "\n" << file;
  const std::string code = Header(file, "code");
  const double epoch = std::stod(Header(file, "epoch"));
  ASSERT_EQ(code.size(), 6u);
  EXPECT_EQ(Ask(port, http::verb::get, "/").body, "<!doctype html><title>korbalind</title>");

  // Thirty join at once, each from a thread of its own.
  std::vector<std::string> devices(31);
  std::vector<std::thread> joining;
  for (int i = 1; i <= 30; ++i) {
    joining.emplace_back([&, i] {
      const Reply r = Post(port, "/join", R"({"code":")" + code + R"(","name":"Student )" + std::to_string(i) + "\"}",
                           "127.0.0." + std::to_string(10 + i));
      if (r.status == 200) devices[static_cast<std::size_t>(std::stoi(Member(r.body, "place")))] = Member(r.body, "device");
    });
  }
  for (std::thread& t : joining) t.join();
  for (int place = 1; place <= 30; ++place) ASSERT_EQ(devices[static_cast<std::size_t>(place)].size(), 32u) << place;
  for (int place = 1; place <= 30; ++place) {
    const std::string me = R"({"code":")" + code + R"(","device":")" + devices[static_cast<std::size_t>(place)] + "\"";
    const double in = Slips(place) ? classroom::CrossingTime(place, classroom::Line::Out, epoch)
                                   : classroom::CrossingTime(place, classroom::Line::In, epoch) + ErrorOf(place);
    const double out = classroom::CrossingTime(place, classroom::Line::Out, epoch) + ErrorOf(place);
    ASSERT_EQ(Post(port, "/report", me + R"(,"line":"in","time":)" + std::to_string(in) + "}").status, 200);
    ASSERT_EQ(Post(port, "/report", me + R"(,"line":"out","time":)" + std::to_string(out) + "}").status, 200);
  }
  // Refused, and the class unchanged.
  const std::string before = FileText(dir.path() + "/korbalind-class.tsv");
  EXPECT_EQ(Post(port, "/join", R"({"code":"0000","name":"Eve"})").status, 403);
  EXPECT_EQ(Post(port, "/join", R"({"code":")" + code + R"(","name":"<img src=x onerror=alert(1)>"})").status, 422);
  EXPECT_EQ(Post(port, "/join", std::string(5000, '{')).status, 413);
  EXPECT_EQ(Ask(port, http::verb::get, "/korbalind-class.tsv").status, 404);
  EXPECT_EQ(Ask(port, http::verb::get, "/../page.html").status, 404);
  EXPECT_EQ(FileText(dir.path() + "/korbalind-class.tsv"), before);

  // The projector: the page to join goes with a key, "k" shows the
  // results, "s" saves them.
  SaveResultsPage(x, KORBALIND_BUILD_DIR "/class-results.png");
  const QImage saved = e2e::WaitForPicture(dir.path() + "/korbalind01.bmp");
  ASSERT_FALSE(saved.isNull());
  const std::string csv = SavedText(dir.path() + "/korbalind01.csv");
  ExpectOneTable(csv);
  const classroom::Results results = ResultsOfClass(dir.path());
  for (const classroom::LineFit& fit : results.lines) {
    ASSERT_TRUE(fit.fitted);
    EXPECT_LE(std::abs(fit.sunDistance - fit.exactDistance), fit.uncertainty) << "r = " << fit.sunDistance << " +- " << fit.uncertainty;
    EXPECT_LT(fit.uncertainty, 0.2);
  }
  // Each place's report for "in" is marked far off when it slipped.
  int marked = 0, rowsIn = 0;
  for (const CsvRow& row : CsvRows(csv)) {
    if (row.line != "in") continue;
    ++rowsIn;
    marked += row.farOff;
    EXPECT_EQ(row.farOff, Slips(row.place)) << row.place;
  }
  EXPECT_EQ(rowsIn, 30);
  EXPECT_EQ(marked, 3);
  // Below the reports, in the same table, each line's fit: r, its range
  // and r0, as the page shows them.
  for (const classroom::Line line : {classroom::Line::In, classroom::Line::Out}) {
    const std::string name = line == classroom::Line::In ? "in" : "out";
    const std::size_t at = csv.find("\nfit,," + name + ",");
    ASSERT_NE(at, std::string::npos) << csv;
    std::istringstream fields(csv.substr(at + 1, csv.find('\n', at + 1) - at - 1));
    std::vector<std::string> cells;
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 10u) << name;
    const double r = std::stod(cells[6]), low = std::stod(cells[7]), high = std::stod(cells[8]), r0 = std::stod(cells[9]);
    const classroom::LineFit& fit = results.lines[static_cast<int>(line)];
    EXPECT_NEAR(r, fit.sunDistance, 1e-6) << name;
    EXPECT_LT(low, r0) << name;
    EXPECT_GT(high, r0) << name;
    EXPECT_NEAR(r0, 1, 0.01) << name;
  }

  // Killed in the middle, and started again in the same folder: the same
  // code, places and reports.
  program->signal(SIGKILL);
  program->waitExit(5s);
  program = std::make_unique<e2e::Process>(command, env, dir.path());
  ASSERT_TRUE(WaitForServer(port)) << program->standardError();
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  SaveResultsPage(x, KORBALIND_BUILD_DIR "/class-results-again.png");
  ASSERT_FALSE(e2e::WaitForPicture(dir.path() + "/korbalind02.bmp").isNull());
  EXPECT_EQ(SavedText(dir.path() + "/korbalind02.csv"), csv) << "the same class after the restart";
  // A device joining again keeps its place and its reports.
  const Reply again = Post(port, "/join", R"({"code":")" + code + R"(","name":"Seven","device":")" + devices[7] + "\"}");
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(Member(again.body, "place"), "7");
  const Reply reports = Post(port, "/reports", R"({"code":")" + code + R"(","device":")" + devices[7] + "\"}");
  EXPECT_NE(reports.body.find("\"line\":\"out\""), std::string::npos) << reports.body;

  // The teacher's hand on the results page: Down picks the first report
  // (place 1, in), "x" removes it; then "X" the student of the report
  // picked now, place 1's out, with everything of theirs.  Both stand in
  // the class file, and the removed device joins no more.
  const auto fileHas = [&](const std::string& line) {
    for (int i = 0; i < 100; ++i, std::this_thread::sleep_for(100ms))
      if (FileText(dir.path() + "/korbalind-class.tsv").find(line) != std::string::npos) return true;
    return false;
  };
  x.keys({"Down"});
  std::this_thread::sleep_for(300ms);
  x.keys({"x"});
  EXPECT_TRUE(fileHas("\nremove\t" + devices[1] + "\tin\n"));
  x.keys({"shift+x"});
  EXPECT_TRUE(fileHas("\nremove\t" + devices[1] + "\n"));
  const Reply removed = Post(port, "/join", R"({"code":")" + code + R"(","name":"One","device":")" + devices[1] + "\"}");
  EXPECT_EQ(removed.status, 403) << removed.body;
  classroom::ClassRecord record;
  ASSERT_EQ(classroom::ReadClassFile(FileText(dir.path() + "/korbalind-class.tsv"), record).kind, classroom::FileReading::Read);
  EXPECT_EQ(record.students.size(), 29u);
  EXPECT_EQ(record.reports.size(), 58u);
  program->signal(SIGTERM);
  EXPECT_TRUE(program->waitExit(10s).has_value());
}

