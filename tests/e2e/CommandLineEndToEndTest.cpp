// The real program's command line: help and the version without a display,
// mistakes in one line with status 2, and an options file after "--".
#include "XSession.h"
#include "languages/Translation.h"
#include "kernel/KernGraf.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Environment of a machine without a display.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

struct Finished {
  int status;
  std::string out, err;
};

Finished RunToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> argv = {KORBALIND_EXECUTABLE};
  argv.insert(argv.end(), args.begin(), args.end());
  e2e::Process program(argv, env);
  const auto status = program.waitExit(10s);
  return {status.value_or(-1), program.standardOutput(), program.standardError()};
}

// Pixels of a logical colour of the standard palette.
int CountColor(const QImage& picture, int logical) {
  KernGraf::LoadStandardPalette();
  const canvas::DeviceColor c = KernGraf::ColorTable[logical];
  const QRgb rgb = qRgb(canvas::RedOf(c), canvas::GreenOf(c), canvas::BlueOf(c));
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) == rgb;
  return n;
}

}  // namespace

TEST(CommandLineEndToEnd, HelpAndVersionNeedNoDisplay) {
  for (const char* option : {"--help", "-h"}) {
    const Finished help = RunToEnd({option}, kNoDisplay);
    EXPECT_EQ(help.status, 0) << option;
    EXPECT_EQ(help.out.rfind("Usage: korbalind ", 0), 0u) << help.out;
    for (const char* part : {"--scale N", "line 4", "F1, h", "Esc", "korbalindNN.bmp", "korbalindNN.csv"}) {
      EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(help.err, "");
  }
  const Finished version = RunToEnd({"--version"}, kNoDisplay);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("korbalind ") + KORBALIND_VERSION + "\n");
}

// The real sky's listings: on standard output, with no display, and a year
// or a place that cannot be read refused in one line with status 2.
TEST(CommandLineEndToEnd, TheTransitsAndThePlacesAreListedWithoutADisplay) {
  const Finished transits = RunToEnd({"--transits", "1761", "1769", "--place", "Vardø"}, kNoDisplay);
  EXPECT_EQ(transits.status, 0) << transits.err;
  EXPECT_EQ(transits.err, "");
  EXPECT_EQ(transits.out.rfind("1761-06-06  I 02:", 0), 0u) << transits.out;
  EXPECT_NE(transits.out.find("\n1769-06-03  I 19:"), std::string::npos) << transits.out;
  EXPECT_NE(transits.out.find("|  Vardø: I 19:"), std::string::npos) << transits.out;
  EXPECT_EQ(std::count(transits.out.begin(), transits.out.end(), '\n'), 2) << transits.out;
  const Finished places = RunToEnd({"--list-places"}, kNoDisplay);
  EXPECT_EQ(places.status, 0);
  EXPECT_NE(places.out.find("Point Venus       -17.4953 -149.4950"), std::string::npos) << places.out;
  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"--transits", "1500", "1600"}, {"--transits", "2004", "2012", "--place", "Atlantis"}}) {
    const Finished refused = RunToEnd(wrong, kNoDisplay);
    EXPECT_EQ(refused.status, 2) << wrong[1];
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  }
}

// Timings from the field without a display: each row's reading in the
// file's order, the distance with its range and the pairs' methods; a
// file that is none refused in one line with status 2.
TEST(CommandLineEndToEnd, TimingsFromAFileBecomeKilometresWithoutADisplay) {
  const Finished hornsby = RunToEnd({"--timings", KORBALIND_SOURCE_DIR "/data/timings/venus-1769-hornsby.csv"}, kNoDisplay);
  EXPECT_EQ(hornsby.status, 0) << hornsby.err;
  EXPECT_EQ(hornsby.err, "");
  EXPECT_NE(hornsby.out.find("venus-1769-hornsby.csv: the transit of Venus of 1769-06-03\n"), std::string::npos) << hornsby.out;
  EXPECT_NE(hornsby.out.find("\nrow 6: Wardhus (Vardø), contact II, 1769-06-03T19:27:"), std::string::npos) << hornsby.out;
  EXPECT_NE(hornsby.out.find(" by Hell: "), std::string::npos) << hornsby.out;
  std::size_t rows = 0;
  for (std::size_t at = 0; (at = hornsby.out.find("\nrow ", at)) != std::string::npos; ++at) ++rows;
  EXPECT_EQ(rows, 15u) << hornsby.out;
  EXPECT_EQ(hornsby.out.find("refused"), std::string::npos) << hornsby.out;
  EXPECT_NE(hornsby.out.find("\nThe Sun's distance from 15 timings at 5 places: 15"), std::string::npos) << hornsby.out;
  EXPECT_NE(hornsby.out.find("Halley, II to III at Wardhus (Vardø) and King George's Island (Point Venus): -139"),
            std::string::npos)
      << hornsby.out;

  TempDir dir;
  const std::string mixed = dir.path("mixed.csv");
  std::ofstream(mixed, std::ios::binary) << "\xEF\xBB\xBFplace;contact;time\r\n"
                                            "Sydney;II;2012-06-05T22:34:05\r\n"
                                            "Atlantis;II;2012-06-05T22:34:05\r\n"
                                            "Cape Town;II;2012-06-05T22:34:05\r\n"
                                            "Honolulu;II;2012-06-05T22:27:40\r\n"
                                            "Sydney;V;2012-06-05T22:34:05\r\n";
  const Finished read = RunToEnd({"--timings", mixed}, kNoDisplay);
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\nrow 2: Sydney, contact II, 2012-06-05T22:34:05Z: +"), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("\nrow 3: refused: \"Atlantis\" is no place of --list-places"), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("\nrow 4: Cape Town, contact II, 2012-06-05T22:34:05Z: refused: the Sun is below the horizon at "
                          "Cape Town then (-"),
            std::string::npos)
      << read.out;
  EXPECT_NE(read.out.find("\nrow 6: refused: the contact \"V\" is none of I, II, III and IV"), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("\nThe timings give no Sun's distance"), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("Delisle, contact II at Sydney and Honolulu"), std::string::npos) << read.out;

  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"--timings", dir.path("missing.csv")}, {"--timings", dir.path()},
           {"--timings", mixed, "--date", "2012-06-05"}, {"--timings", mixed, "options.txt"}}) {
    const Finished refused = RunToEnd(wrong, kNoDisplay);
    EXPECT_EQ(refused.status, 2) << wrong[1];
    EXPECT_EQ(refused.out, "") << wrong[1];
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  }
}

// The language from the environment or --lang, an unknown one named in one
// line with English after it.
TEST(CommandLineEndToEnd, TheAnswersComeInTheChosenLanguage) {
  struct Case {
    std::vector<std::string> args, env;
    int status;
    const char* out;  // how standard output begins
    std::string err;  // standard error, whole
  };
  const std::string unknown = "korbalind: no language 'pt'; the languages are: " + languages::LanguageList() + "\n";
  const Case cases[] = {
      {{"--help"}, {"LANG=de_DE.UTF-8"}, 0, "Aufruf: korbalind ", ""},
      {{"--help"}, {"LANG=de_DE.UTF-8", "LANGUAGE=es:de"}, 0, "Uso: korbalind ", ""},
      {{"--help", "--lang", "fr"}, {"LANG=de_DE.UTF-8"}, 0, "Usage : korbalind ", ""},
      {{"--help"}, {"LANG=fr_FR.UTF-8", "LC_ALL=C"}, 0, "Usage: korbalind ", ""},
      {{"--lang=es", "--scale", "9"}, {}, 2, "",
       "korbalind: --scale espera un n\xC3\xBAmero entero de 1 a 4, no '9'; v\xC3\xA9\x61se 'korbalind --help'\n"},
      {{"--lang", "pt", "--version"}, {"LANG=de_DE.UTF-8"}, 0, "korbalind ", unknown},
      {{"--lang", "pt", "--scale", "9"}, {"LANG=de_DE.UTF-8"}, 2, "",
       unknown + "korbalind: --scale takes a whole number from 1 to 4, not '9'; see 'korbalind --help'\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> env = kNoDisplay;
    env.insert(env.end(), c.env.begin(), c.env.end());
    const Finished run = RunToEnd(c.args, env);
    const std::string shown = ::testing::PrintToString(c.args) + " " + ::testing::PrintToString(c.env);
    EXPECT_EQ(run.status, c.status) << shown;
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << shown << ": " << run.out.substr(0, 80);
    EXPECT_EQ(run.err, c.err) << shown;
  }
}

TEST(CommandLineEndToEnd, AMistakeIsOneLineWithStatusTwoAndNoWindow) {
  // An unreachable display: a program that tried to open it would end with 1.
  const std::vector<std::string> env = {"DISPLAY=:999", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  const std::vector<std::vector<std::string>> mistakes = {
      {"--colour"}, {"-x", "lesson.txt"}, {"--scale", "0"}, {"--scale", "x"}, {"--scale"}, {"--scale", "5"}, {"--scale", "9999999999"},
      {"-"}, {"-5"}};
  for (const auto& args : mistakes) {
    const Finished run = RunToEnd(args, env);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("korbalind --help"), std::string::npos) << run.err;
  }
}

TEST(CommandLineEndToEnd, AFileNamedLikeAnOptionIsReadAfterTheDoubleDash) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  TempDir dir;
  std::ofstream(dir.path("--x"), std::ios::binary) << "n\nj\nj\n+\n";  // the large Earth
  e2e::XServer x(640, 480);
  ASSERT_TRUE(x.ok());
  e2e::Process program({KORBALIND_EXECUTABLE, "--", "--x"}, {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                       dir.path());
  ASSERT_NE(x.findWindow("korbalind", 10s), 0u);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(x.keys({"s"}), 0);
  const QImage picture = e2e::WaitForPicture(dir.path("korbalind01.bmp"));
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(CountColor(picture, KernGraf::ColorLightBlue), 1000) << "a large Earth: the options file was read";
  x.keys({"ctrl+c"});
  EXPECT_EQ(program.waitExit(10s).value_or(-1), 0);
}

TEST(CommandLineEndToEnd, TheRunScriptStartsTheProgramInTheCallersFolder) {
  if (!e2e::RequireTools({"Xvfb", "xdotool"})) return;
  TempDir dir;
  std::ofstream(dir.path("opts.txt"), std::ios::binary) << "\xEF\xBB\xBFn\r\nj\r\nj\r\n+\r\n";  // as a Windows editor saves it
  e2e::XServer x(640, 480);
  ASSERT_TRUE(x.ok());
  e2e::Process script({"bash", std::string(KORBALIND_SOURCE_DIR) + "/scripts/run.sh", "opts.txt"},
                      {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "KORBALIND_BUILD_DIR=" KORBALIND_BUILD_DIR},
                      dir.path());
  ASSERT_NE(x.findWindow("korbalind", 60s), 0u) << script.standardError();
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(x.keys({"s"}), 0);
  const QImage picture = e2e::WaitForPicture(dir.path("korbalind01.bmp"));
  ASSERT_FALSE(picture.isNull()) << "the picture lands in the caller's folder";
  EXPECT_GT(CountColor(picture, KernGraf::ColorLightBlue), 1000) << "a large Earth: the options file was read";
  x.keys({"ctrl+c"});
  EXPECT_EQ(script.waitExit(10s).value_or(-1), 0);
  EXPECT_NE(script.standardError().find("korbalind: options from opts.txt: sidereal view, large Earth, shadow on, "
                                        "time forwards\n"),
            std::string::npos)
      << script.standardError();
}
