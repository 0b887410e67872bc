// The Windows program under Wine in Xvfb, for the end-to-end tests: Wine,
// its prefix and the program, started in a folder of its own.
#pragma once

#include "ModelCheck.h"
#include "XSession.h"
#include "simulation/Simulation.h"
#include "support/TempDir.h"
#include "window/FensterGraf.h"

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// Wine, its prefix, and the program; a test that lacks one of them is
// skipped, or fails under CI=true.
inline bool RequireWindowsProgram() {
  if (!RequireTools({"Xvfb", "xdotool", "wine"})) return false;
  return std::filesystem::exists(KORBALIND_WINDOWS_EXE) || Lacking("the Windows program " KORBALIND_WINDOWS_EXE);
}

struct WindowsProgram {
  XServer x{kWidth, kHeight};
  TempDir dir;
  std::optional<Process> process;
  unsigned window = 0;

  std::vector<std::string> environment() const {
    return {x.displayEnv(), "WAYLAND_DISPLAY", "WINEPREFIX=" KORBALIND_WINE_PREFIX, "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=mscoree,mshtml="};
  }
  // Runs the program to its end without a window: --help and the like;
  // `extra` adds to the environment.
  std::optional<int> finish(const std::vector<std::string>& args, std::string& out, std::string& err,
                            const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv = {"wine", KORBALIND_WINDOWS_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = environment();
    env.insert(env.end(), extra.begin(), extra.end());
    Process run(argv, env, dir.path());
    const std::optional<int> status = run.waitExit(60s);
    out = run.standardOutput();
    err = run.standardError();
    return status;
  }
  bool start(const std::vector<std::string>& args = {}, const std::string& workingDir = {}) {
    if (!x.ok()) return false;
    std::vector<std::string> argv = {"wine", KORBALIND_WINDOWS_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    process.emplace(argv, environment(), workingDir.empty() ? dir.path() : workingDir);
    window = x.findWindow("korbalind", 60s);
    if (window == 0) return false;
    std::this_thread::sleep_for(500ms);  // let the animation run a little
    return true;
  }
  std::string picture(int n) const { return dir.path(Simulation::PictureFileName("korbalind", n)); }
  // The recording's sign, a red dot in the top right corner, on the screen.
  bool recordingSignShown() {
    const canvas::Rect sign = FensterGraf::RecordingSignArea(kWidth);
    const canvas::DeviceColor red = FensterGraf::kRecordingSignColor;
    const auto rgb = static_cast<unsigned>(canvas::RedOf(red) << 16 | canvas::GreenOf(red) << 8 | canvas::BlueOf(red));
    return x.pixel(sign.x + sign.width / 2, sign.y + sign.height / 2) == rgb;
  }
  std::optional<int> endWithCtrlC() {
    x.keys({"ctrl+c"});
    return process->waitExit(30s);
  }
};

}  // namespace e2e
