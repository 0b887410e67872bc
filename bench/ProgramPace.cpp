// The pace of the real program in Xvfb: how many pictures a second it
// shows.  Two pictures are saved some seconds apart; the model times they
// show, found from where the bodies stand, give the clock steps between them,
// one step of 0.1 days a picture.  Works for any program that draws the
// model, so the Windows program under Wine is measured the same way.  With
// --recording, "a" records meanwhile; the processor share and the growth of
// the resident memory over the same seconds come with the pace:
//
//   program_pace [--size WxH] [--recording] <seconds> <command...>
//   program_pace 10 build/korbalind
//   program_pace --size 1920x1080 --recording 10 build/korbalind
//   WINEPREFIX=build/wine-prefix program_pace 10 wine build-windows/korbalind.exe
#include "ProcessReadings.h"
#include "e2e/ModelCheck.h"
#include "e2e/XSession.h"
#include "support/TempDir.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace std::chrono;

namespace {

// The mean clock step, counted from the start, at which the bodies in the
// picture stand; -1 when none fits.  Neighbouring steps may all fit.
double StepShown(const QImage& picture, int maxSteps) {
  e2e::Expected expected(picture.width(), picture.height());
  const e2e::View view{false, true, true};
  double sum = 0;
  int count = 0;
  for (int k = 0; k < maxSteps; ++k) {
    if (expected.bodiesMatch(picture, Simulation::StartTime + 0.1 * k, view)) {
      sum += k;
      ++count;
    }
  }
  return count > 0 ? sum / count : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int width = e2e::kWidth, height = e2e::kHeight;
  bool recording = false;
  int first = 1;
  for (; first < argc && std::string(argv[first]).rfind("--", 0) == 0; ++first) {
    const std::string option = argv[first];
    if (option == "--recording") {
      recording = true;
    } else if (option == "--size" && first + 1 < argc) {
      std::sscanf(argv[++first], "%dx%d", &width, &height);
    }
  }
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: %s [--size WxH] [--recording] <seconds> <command...>\n", argv[0]);
    return 2;
  }
  const int seconds = std::stoi(argv[first]);
  qputenv("QT_QPA_PLATFORM", "offscreen");  // for the model's canvas; the program gets its display
  QGuiApplication application(argc, argv);
  if (!e2e::HaveTool("Xvfb") || !e2e::HaveTool("xdotool")) {
    const char* ci = std::getenv("CI");
    std::fprintf(stderr, "Xvfb or xdotool is missing\n");
    return ci != nullptr && std::string(ci) == "true" ? 1 : 77;  // 77: skipped, outside CI
  }
  TempDir dir;
  std::ofstream(dir.path("options.txt"), std::ios::binary) << "n\r\nj\r\nj\r\n+\r\n";  // sidereal, large Earth, shadow
  // The program runs in a folder of its own: files named here are named
  // with their whole path there.
  std::vector<std::string> command;
  for (int i = first + 1; i < argc; ++i) {
    command.push_back(std::filesystem::exists(argv[i]) ? std::filesystem::absolute(argv[i]).string() : argv[i]);
  }
  command.push_back("options.txt");
  e2e::XServer x(width, height);
  if (!x.ok()) return 1;
  e2e::Process program(command, {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, dir.path());
  if (x.findWindow("korbalind", 60s) == 0) {
    std::fprintf(stderr, "no window appeared\n");
    return 1;
  }
  std::this_thread::sleep_for(2s);
  const double memoryBefore = bench::MemoryMiB(program.pid(), "VmRSS");
  if (recording) x.keys({"a"});
  x.keys({"s"});
  const auto start = steady_clock::now();
  const double processorBefore = bench::ProcessorSeconds(program.pid());
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  x.keys({"s"});
  const double wall = duration<double>(steady_clock::now() - start).count();
  const double share = (bench::ProcessorSeconds(program.pid()) - processorBefore) / wall;
  const double memoryGrowth = bench::MemoryMiB(program.pid(), "VmRSS") - memoryBefore;
  if (recording) x.keys({"a"});
  const QImage a = e2e::WaitForPicture(dir.path("korbalind01.bmp"));
  const QImage b = e2e::WaitForPicture(dir.path("korbalind02.bmp"));
  x.keys({"ctrl+c"});
  program.waitExit(30s);
  // At most 1000 steps a second, and short of the eight years after which
  // the bodies stand as before.
  const int maxSteps = std::min(1000 * (seconds + 60), 29000);
  const double stepA = StepShown(a, maxSteps), stepB = StepShown(b, maxSteps);
  if (a.isNull() || b.isNull() || stepA < 0 || stepB < 0) {
    std::fprintf(stderr, "the pictures show no model time\n");
    return 1;
  }
  const double perSecond = (stepB - stepA) / wall;
  std::printf("%.1f pictures a second, %.2f ms a picture, over %.1f s at %dx%d%s; processor share %.1f %%, "
              "resident memory %+.1f MiB\n",
              perSecond, 1000.0 / perSecond, wall, width, height, recording ? ", recording" : "", share * 100,
              memoryGrowth);
  return 0;
}
