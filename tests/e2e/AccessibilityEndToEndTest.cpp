// The desktop program as a screen reader meets it: under Xvfb, with the
// accessibility bus of Debian's at-spi2-core, a small AT-SPI client
// (atspi_watch.py, on pyatspi) reads the program's window while real keys
// step the lesson to a transit: the window's name says the picture, its
// description what changed, the count of steps to the first line and the
// mark on it at the crossing.
#include "XSession.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// What the window said, change by change: its name and description.
struct Said {
  std::string name, description;
};

std::vector<Said> ReadSaid(const std::string& path) {
  std::vector<Said> said;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return said;
  while (!file.atEnd()) {
    const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
    if (line.contains("error")) ADD_FAILURE() << line["error"].toString().toStdString();
    said.push_back({line["name"].toString().toStdString(), line["description"].toString().toStdString()});
  }
  return said;
}

// dbus-run-session, the accessibility bus and pyatspi, or why the test
// cannot run.
bool AccessibilityBus() {
  if (!e2e::RequireTools({"Xvfb", "xdotool", "dbus-run-session"})) return false;
  if (!std::filesystem::exists("/usr/libexec/at-spi-bus-launcher")) return e2e::Lacking("at-spi2-core's bus launcher");
  if (std::system("/usr/bin/python3 -c 'import pyatspi' 2>/dev/null") != 0) return e2e::Lacking("python3-pyatspi");
  return true;
}

}  // namespace

TEST(DesktopAccessibility, AnAtSpiClientHearsThePictureAndTheCrossing) {
  if (!AccessibilityBus()) return;
  e2e::XServer x(1024, 768);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  const std::string out = dir.path("said.jsonl");
  e2e::Process watch({"dbus-run-session", "--", "/usr/bin/python3", KORBALIND_SOURCE_DIR "/tests/e2e/atspi_watch.py", out,
                      KORBALIND_EXECUTABLE, "--lang", "en"},
                     {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "DBUS_SESSION_BUS_ADDRESS"},
                     dir.path());
  ASSERT_NE(x.findWindow("korbalind", 20s), 0u) << watch.standardError();
  std::this_thread::sleep_for(2s);  // the client finds the window on the bus
  // The large Earth, the run to the next transit, steps of 0.4 d, then a
  // step at a time, slower than the window tells its reader.
  ASSERT_EQ(x.keys({"g", "n"}), 0);
  std::this_thread::sleep_for(5s);
  ASSERT_EQ(x.keys({"Right", "Right"}), 0);
  for (int i = 0; i < 32; ++i) {
    ASSERT_EQ(x.keys({"Up"}), 0);
    std::this_thread::sleep_for(300ms);
  }
  ASSERT_EQ(x.keys({"ctrl+c"}), 0);
  ASSERT_TRUE(watch.waitExit(30s).has_value()) << watch.standardError();
  const std::vector<Said> said = ReadSaid(out);
  ASSERT_FALSE(said.empty()) << watch.standardError();
  EXPECT_EQ(said.front().name.rfind("Korbalind: the Sun, Venus and the Earth seen from above", 0), 0u) << said.front().name;
  std::vector<std::string> descriptions;
  for (const Said& s : said)
    if (descriptions.empty() || descriptions.back() != s.description) descriptions.push_back(s.description);
  const auto at = [&](const char* words) { return std::find(descriptions.begin(), descriptions.end(), words); };
  std::string heard;
  for (const std::string& d : descriptions) heard += d + "\n";
  const auto before = at("the mark is 1 step before the first line."), on = at("the mark is on the first line.");
  ASSERT_NE(before, descriptions.end()) << heard;
  ASSERT_NE(on, descriptions.end()) << heard;
  EXPECT_EQ(on - before, 1) << heard;
  EXPECT_NE(at("the mark is 3 steps before the first line."), descriptions.end()) << heard;
  EXPECT_NE(std::find_if(descriptions.begin(), before,
                         [](const std::string& d) { return d.find("Venus's shadow reaches the Earth") != std::string::npos; }),
            before)
      << heard;
}
