// The program in the class's language end to end: started in Xvfb with a
// German locale and with --lang fr, its help page on the screen and the
// heading of its saved picture are the ones the test renders itself in that
// language, and the German and French headings differ from the English one.
// The German run has a real German locale, whose decimal comma must reach
// no number of the pictures and the CSV.
#include "ModelCheck.h"
#include "XSession.h"
#include "kernel/KernGraf.h"
#include "simulation/Simulation.h"
#include "support/LanguageScope.h"
#include "support/TempDir.h"
#include "window/FensterGraf.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace std::chrono_literals;
using e2e::kHeight;
using e2e::kWidth;
using e2e::WaitForPicture;

namespace {

// A German locale compiled into a folder of the test's own (LOCPATH), so
// that no system setting changes; empty when localedef or the locale's
// source is missing.
std::string GermanLocaleFolder(const TempDir& dir) {
  const std::string folder = dir.path("locales");
  std::filesystem::create_directories(folder);
  const int status = e2e::Run({"localedef", "-i", "de_DE", "-f", "UTF-8", folder + "/de_DE.UTF-8"}, {});
  return status == 0 ? folder : std::string();
}

// What the program's screen shows at this size in `language`: the first
// picture, then the page of keys, drawn by the test itself in `folder`,
// after one picture was saved there.
struct Rendered {
  QImage heading;  // the title, the subtitle and the credit line
  QImage helpPage;
};

Rendered Render(const std::string& language, const std::string& folder) {
  LanguageScope scope(language);
  e2e::Expected expected;
  auto& s = Simulation::State;
  s.SetupDone = true;
  s.TimeDirection = 1;
  s.ShadowOn = false;
  s.PictureBaseName = "korbalind";
  KernGraf::ClearScreen();
  Simulation::InitModel();
  Simulation::ClockStep();
  const canvas::Canvas& canvas = *KernGraf::DrawCanvas;
  const auto image = [&canvas](int height) {
    QImage picture(canvas.width(), height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < canvas.width(); ++x) picture.setPixel(x, y, 0xFF000000u | canvas.pixel(x, y));
    return picture;
  };
  Rendered rendered;
  KernGraf::SetFont("Courier", 12, 0);
  rendered.heading = image(5 * KernGraf::CharHeight);
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder);  // the folder the page names
  s.PictureCounter = 1;
  Simulation::ShowHelpPage();
  std::filesystem::current_path(here);
  rendered.helpPage = image(canvas.height());
  return rendered;
}

// The first pixel where two pictures differ, for a failure's message.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
        return "first difference at " + std::to_string(x) + "," + std::to_string(y);
  return "none";
}

bool Same(const QImage& a, const QImage& b) { return FirstDifference(a, b) == "none"; }

}  // namespace

TEST(LanguageEndToEnd, TheHelpPageAndTheHeadingAreInTheChosenLanguage) {
  if (!e2e::RequireTools({"Xvfb", "xdotool", "localedef"})) return;
  struct Case {
    const char* language;
    std::vector<std::string> environment;  // beside the display's
    std::vector<std::string> arguments;
  };
  TempDir locales;
  const std::string german = GermanLocaleFolder(locales);
  ASSERT_FALSE(german.empty()) << "localedef made no German locale";
  const Case cases[] = {
      {"de", {"LANG=de_DE.UTF-8", "LOCPATH=" + german}, {}},
      {"fr", {}, {"--lang", "fr"}},
      {"en", {}, {}},
  };
  QImage englishHeading;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    e2e::XServer x(kWidth, kHeight);
    ASSERT_TRUE(x.ok());
    TempDir dir;
    std::vector<std::string> environment = {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    std::vector<std::string> argv = {KORBALIND_EXECUTABLE};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    e2e::Process program(argv, environment, dir.path());
    ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
    std::this_thread::sleep_for(300ms);
    // The shadow off, whose lines run through the heading; single steps, and
    // the picture saved.
    ASSERT_EQ(x.keys({"z", "e", "s"}), 0);
    const QImage picture = WaitForPicture(dir.path("korbalind01.bmp"));
    ASSERT_FALSE(picture.isNull());
    // The saved picture's name stands over the window for a moment; then
    // the page of keys, as drawn here.
    std::this_thread::sleep_for(std::chrono::milliseconds(FensterGraf::kNoticeMilliseconds + 300));
    ASSERT_EQ(x.keys({"h"}), 0);
    const Rendered expected = Render(c.language, dir.path());
    const QImage screen = x.screenWhen([&](const QImage& shown) { return Same(shown, expected.helpPage); });

    const QImage heading = picture.copy(0, 0, kWidth, expected.heading.height()).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(Same(heading, expected.heading)) << "the saved heading: " << FirstDifference(heading, expected.heading);
    EXPECT_TRUE(Same(screen, expected.helpPage)) << "the page of keys: " << FirstDifference(screen, expected.helpPage);
    if (c.language == std::string("en")) {
      englishHeading = heading;
    }
    x.keys({"ctrl+c"});
    EXPECT_EQ(program.waitExit(10s).value_or(-1), 0) << program.standardError();
  }
  const Rendered inGerman = Render("de", "."), inFrench = Render("fr", ".");
  EXPECT_FALSE(Same(inGerman.heading, englishHeading)) << "German's heading is not English's";
  EXPECT_FALSE(Same(inFrench.heading, englishHeading)) << "French's heading is not English's";
  EXPECT_FALSE(Same(inGerman.heading, inFrench.heading));
}

// In a German locale the pictures' and the CSV's numbers keep their decimal
// point: they are data, and a comma would split the CSV's fields.
TEST(LanguageEndToEnd, AGermanLocaleKeepsTheDecimalPointInTheCsv) {
  if (!e2e::RequireTools({"Xvfb", "xdotool", "localedef"})) return;
  TempDir locales;
  const std::string german = GermanLocaleFolder(locales);
  ASSERT_FALSE(german.empty()) << "localedef made no German locale";
  e2e::XServer x(kWidth, kHeight);
  ASSERT_TRUE(x.ok());
  TempDir dir;
  e2e::Process program({KORBALIND_EXECUTABLE},
                       {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG=de_DE.UTF-8", "LOCPATH=" + german},
                       dir.path());
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  // Over the first transit with the large Earth, as a lesson measures it.
  ASSERT_EQ(x.keys({"g", "Right", "Right", "Right", "n"}), 0);
  std::this_thread::sleep_for(3s);
  ASSERT_EQ(x.keys(std::vector<std::string>(40, "x")), 0);
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(x.keys({"c", "s"}), 0);
  ASSERT_FALSE(WaitForPicture(dir.path("korbalind01.bmp")).isNull());
  QFile csv(QString::fromStdString(dir.path("korbalind01.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], "transit,line,centre_t_d,observer_t_d,delta_t_d,baseline_au,distance_au,period_d")
      << "the CSV's header stays English";
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList fields = lines[i].split(',');
    ASSERT_EQ(fields.size(), 8) << lines[i].toStdString();
    EXPECT_TRUE(fields[1] == "in" || fields[1] == "out") << "the CSV's words stay as they are";
    bool number = false;
    EXPECT_NEAR(fields[6].toDouble(&number), 1.0, 0.015) << lines[i].toStdString();
    EXPECT_TRUE(number) << lines[i].toStdString();
    EXPECT_EQ(fields[7], "584.4");
  }
  x.keys({"ctrl+c"});
  EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
}
