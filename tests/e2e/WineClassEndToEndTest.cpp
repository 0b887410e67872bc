// The Windows program's class server end to end: korbalind.exe --class
// under Wine, its page to join read by a real decoder, and pages in
// Chromium that join it, observe and report through loopback.
#include "ClassServerCheck.h"
#include "WindowsProgram.h"
#include "classroom/ClassModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <filesystem>

using namespace class_check;
using e2e::RequireWindowsProgram;
using e2e::WindowsProgram;

// A small class of pages in Chromium measures with the Windows program's
// server as with the Linux one's: each page steps to its own crossings
// and presses "t" at the nearest step; the projector's results hold every
// contact and give the Sun's distance.
TEST(WindowsProgram, AClassInChromiumMeasuresWithItsServer) {
  if (!RequireWindowsProgram() || !e2e::RequireTools({"node", "chromium", "zbarimg"})) return;
  if (!std::filesystem::exists(KORBALIND_SOURCE_DIR "/tests/web/node_modules/playwright-core")) {
    e2e::Lacking("playwright-core (npm ci in tests/web)");
    return;
  }
  WindowsProgram program;
  std::filesystem::copy_file(KORBALIND_WEB_PAGE, program.dir.path("korbalind.html"));
  const int port = TestPort() + 2;
  ASSERT_TRUE(program.start({"--class", "--port", std::to_string(port), "--page", "korbalind.html"}))
      << "no window named korbalind appeared";
  ASSERT_TRUE(WaitForServer(port)) << program.process->standardError();
  EXPECT_NE(program.process->standardError().find("with the code"), std::string::npos) << program.process->standardError();
  // The page to join: its QR code names the server's port.
  ASSERT_TRUE(WaitForPage(program.x));
  const std::string address = QrCodeOnScreen(program.x, program.dir.path());
  EXPECT_EQ(address.rfind("http://", 0), 0u) << address;
  EXPECT_TRUE(address.ends_with(":" + std::to_string(port) + "/")) << address;

  const std::string file = FileText(program.dir.path("korbalind-class.tsv"));
  const std::string code = Header(file, "code");
  const double epoch = std::stod(Header(file, "epoch"));
  ASSERT_EQ(code.size(), 4u) << file;
  constexpr int kPages = 4;
  constexpr double kStep = 0.1;
  QJsonObject moments;
  for (int place = 1; place <= kPages; ++place) {
    const long in = std::lround(classroom::CrossingTime(place, classroom::Line::In, epoch) / kStep);
    const long out = std::lround(classroom::CrossingTime(place, classroom::Line::Out, epoch) / kStep);
    moments[QString::number(place)] = QJsonArray{static_cast<int>(in), static_cast<int>(out)};
  }
  const QJsonObject script{{"url", QString::fromStdString("http://127.0.0.1:" + std::to_string(port) + "/?lang=en")},
                           {"code", QString::fromStdString(code)},
                           {"pages", kPages},
                           {"moments", moments},
                           {"seconds", 200},
                           {"out", QString::fromStdString(program.dir.path("pages"))}};
  e2e::Process node({"node", KORBALIND_SOURCE_DIR "/tests/web/class.mjs",
                     QJsonDocument(script).toJson(QJsonDocument::Compact).toStdString()},
                    {}, KORBALIND_SOURCE_DIR "/tests/web");
  const std::optional<int> status = node.waitExit(220s);
  const std::string pages = FileText(program.dir.path("pages/class.json"));
  ASSERT_TRUE(status.has_value() && *status == 0) << node.standardError() << pages;
  EXPECT_EQ(pages.find("not sent"), std::string::npos) << pages;
  EXPECT_EQ(pages.find("page error"), std::string::npos) << pages;

  SaveResultsPage(program.x, KORBALIND_BUILD_DIR "/class-results-wine.png");
  ASSERT_FALSE(e2e::WaitForPicture(program.picture(1)).isNull());
  const std::string csv = SavedText(program.dir.path("korbalind01.csv"));
  ExpectOneTable(csv);
  for (const classroom::LineFit& fit : ResultsOfClass(program.dir.path()).lines) {
    EXPECT_EQ(fit.places, kPages);
    // Four presses, each up to half a step from its crossing.
    EXPECT_NEAR(fit.sunDistance, 1.0, 0.02) << "r = " << fit.sunDistance << " +- " << fit.uncertainty;
  }
  std::map<std::string, int> rows;
  for (const CsvRow& row : CsvRows(csv)) {
    ++rows[row.line];
    EXPECT_FALSE(row.farOff) << row.place << " " << row.line;
  }
  EXPECT_EQ(rows["in"], kPages) << csv;
  EXPECT_EQ(rows["out"], kPages) << csv;
  EXPECT_EQ(program.endWithCtrlC().value_or(-1), 0);
}
