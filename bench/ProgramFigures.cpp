// Runs the real program in Xvfb at three screen sizes and reports, for each,
// the time from start to the first picture on screen, the program's share of
// one processor core while the animation runs, and its peak resident memory.
//
//   program_figures [--size WxH] [--process NAME] <path to korbalind> [seconds per size] [program arguments...]
//
// --size measures at that size alone; --process measures the process whose
// command line holds NAME instead of the one started (under Wine, the
// Windows program rather than its launcher):
//   program_figures --size 1920x1080 --process korbalind.exe wine build-windows/korbalind.exe 8
//
// The environment reaches the program, so QT_SCALE_FACTOR=2 measures Qt's
// own scaling where "--scale 2" measures the program's.
#include "ProcessReadings.h"
#include "e2e/XSession.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono;

int main(int argc, char** argv) {
  std::vector<std::vector<int>> sizes = {{1280, 720}, {1920, 1080}, {3840, 2160}};
  std::string measured;  // a fragment of the measured process's command line; empty: the one started
  int first = 1;
  for (; first + 1 < argc && std::string(argv[first]).rfind("--", 0) == 0; first += 2) {
    const std::string option = argv[first];
    int width = 0, height = 0;
    if (option == "--size" && std::sscanf(argv[first + 1], "%dx%d", &width, &height) == 2) {
      sizes = {{width, height}};
    } else if (option == "--process") {
      measured = argv[first + 1];
    } else {
      break;
    }
  }
  if (argc - first < 1) {
    std::fprintf(stderr, "usage: %s [--size WxH] [--process NAME] <korbalind> [seconds] [program arguments...]\n", argv[0]);
    return 2;
  }
  argc -= first - 1;
  argv += first - 1;
  const std::string program = argv[1];
  if (!e2e::HaveTool("Xvfb")) {
    const char* ci = std::getenv("CI");
    std::fprintf(stderr, "Xvfb is missing\n");
    return ci != nullptr && std::string(ci) == "true" ? 1 : 77;  // 77: skipped, outside CI
  }
  const int seconds = argc > 2 ? std::stoi(argv[2]) : 10;
  std::vector<std::string> command = {program};
  for (int i = 3; i < argc; ++i) command.emplace_back(argv[i]);
  bool allShown = true;
  std::printf("| Screen | Start-up to first picture | Processor share | Peak memory |\n");
  std::printf("|---|---|---|---|\n");
  for (const auto& size : sizes) {
    e2e::XServer x(size[0], size[1]);
    if (!x.ok()) {
      std::fprintf(stderr, "Xvfb did not start\n");
      return 1;
    }
    const auto launched = steady_clock::now();
    e2e::Process process(command, {x.displayEnv(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    // The first picture is there when the Sun shows in the middle of the screen.
    double startup = -1;
    while (steady_clock::now() - launched < std::chrono::seconds(20)) {
      if (x.pixel(size[0] / 2, size[1] / 2) == 0xFCFC48u) {
        startup = duration<double>(steady_clock::now() - launched).count();
        break;
      }
      std::this_thread::sleep_for(milliseconds(2));
    }
    allShown = allShown && startup >= 0;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const int pid = measured.empty() ? process.pid() : bench::FindProcess(measured);
    const double cpu0 = bench::ProcessorSeconds(pid);
    const auto t0 = steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double share = (bench::ProcessorSeconds(pid) - cpu0) / duration<double>(steady_clock::now() - t0).count();
    const double memory = bench::MemoryMiB(pid, "VmHWM");
    process.signal(SIGTERM);
    process.waitExit(std::chrono::seconds(10));
    std::printf("| %d x %d | %.3f s | %.1f %% | %.1f MiB |\n", size[0], size[1], startup, share * 100, memory);
    std::fflush(stdout);
  }
  if (!allShown) std::fprintf(stderr, "the program showed no picture at some size\n");
  return allShown ? 0 : 1;
}
