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

}  // namespace

// Thirty pages in Chromium join the class through loopback at once (the
// first time each asks whether a class is there, its connection drops),
// each steps its own clock to its own crossings and presses "t" there:
// most at the nearest step, a third a step late, and three slip, pressing
// well after the mark went in.  The projector's results hold every contact,
// give the Sun's distance within 1 % and mark the slips.
TEST(ClassEndToEnd, ThirtyPagesInChromiumMeasureTogether) {
  if (!e2e::RequireTools({"Xvfb", "xdotool", "node", "chromium"})) return;
  if (!std::filesystem::exists(KORBALIND_SOURCE_DIR "/tests/web/node_modules/playwright-core")) {
    e2e::Lacking("playwright-core (npm ci in tests/web)");
    return;
  }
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
    const double offLine = std::abs(Simulation::ContactGeometryOf(classroom::ClassObserver(place), epoch + slipTime)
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
  const std::string csv = FileText(dir.path() + "/korbalind01.csv");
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
