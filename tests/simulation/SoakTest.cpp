// A long run: a hundred thousand ticks in each representation with command
// keys at random, Esc among them.  Memory stays flat, and the first picture
// after every restart is exactly that of a fresh start with the same options.
#include "support/Driver.h"
#include "support/Sanitizers.h"
#include "support/SimulationFixture.h"

#include <fstream>
#include <map>
#include <tuple>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Resident memory of this process in KiB.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// The first picture of a fresh start with the options the state holds now,
// drawn on a canvas of its own; the running simulation is left as it was.
canvas::Image FreshStartPicture() {
  const Simulation::SimulationState saved = Simulation::State;
  canvas::Canvas* const running = KernGraf::DrawCanvas;
  canvas::Canvas fresh(kWidth, kHeight);
  KernGraf::DrawCanvas = &fresh;
  KernGraf::ClearScreen();
  Simulation::InitModel();
  Simulation::ClockStep();
  fresh.takeDirty();
  const canvas::Image picture = fresh.image().copy();
  KernGraf::DrawCanvas = running;
  Simulation::State = saved;
  Simulation::InitModel();  // the mapping, as the running start set it (same size)
  Simulation::State = saved;
  return picture;
}

// Memory the test itself holds in the fresh-start pictures it keeps, in KiB.
long HeldKiB(const std::map<std::tuple<bool, bool, bool, int>, canvas::Image>& pictures) {
  long bytes = 0;
  for (const auto& entry : pictures) bytes += static_cast<long>(entry.second.width()) * entry.second.height() * 4;
  return bytes / 1024;
}

}  // namespace

class SoakTest : public ::testing::TestWithParam<bool> {};

TEST_P(SoakTest, HundredThousandTicksWithRandomKeys) {
  platform::ReplaceWaitForTests([](int) {});
  canvas::Canvas canvas(kWidth, kHeight);
  StartKernelOn(canvas);
  KernGraf::StartHook = StartWithoutWindow;
  KernGraf::StepHook = Simulation::StepSimulation;
  StartWithoutWindow();
  Simulation::State.Synodic = GetParam();

  KeyStream keys(GetParam() ? 7u : 3u, true);
  std::map<std::tuple<bool, bool, bool, int>, canvas::Image> freshPictures;
  [[maybe_unused]] long residentAfterWarmUp = 0, heldAfterWarmUp = 0;
  int restarts = 0;
  for (int tick = 0; tick < 100000; ++tick) {
    int key = keys.next();
    if (key == 'r' || key == 's') key = 0;  // stay in this representation; write no files
    if (key != 0) FensterGraf::KeyBuffer.push_back(static_cast<char>(key));
    const std::size_t queued = FensterGraf::KeyBuffer.size();
    KernGraf::StepHook();
    canvas.takeDirty();
    // Esc taken as a command this tick: the run restarted and drew its first picture.
    const auto& now = Simulation::State;
    const double firstStep = now.TimeDirection * Simulation::StartStep;
    const bool restarted = key == 27 && FensterGraf::KeyBuffer.size() < queued &&
                           now.ModelTime == Simulation::StartTime + firstStep && now.ElapsedTime == firstStep;
    if (restarted) {
      ++restarts;
      const auto& s = Simulation::State;
      const auto options = std::make_tuple(s.Synodic, s.LargeEarth, s.ShadowOn, s.TimeDirection);
      auto found = freshPictures.find(options);
      if (found == freshPictures.end()) found = freshPictures.emplace(options, FreshStartPicture()).first;
      ASSERT_TRUE(canvas.image() == found->second) << "restart at tick " << tick;
    }
    if (tick == 1000) {
      residentAfterWarmUp = ResidentKiB();
      heldAfterWarmUp = HeldKiB(freshPictures);
    }
  }
  EXPECT_GT(restarts, 20) << "the keys restarted the run often enough to tell";
  EXPECT_EQ(Simulation::State.Synodic, GetParam());
#ifndef KORBALIND_ASAN
  // (Under AddressSanitizer freed memory is held back on purpose.)
  EXPECT_LT(ResidentKiB() - residentAfterWarmUp - (HeldKiB(freshPictures) - heldAfterWarmUp), 4 * 1024)
      << "memory grew after the first thousand ticks";
#endif
  KernGraf::DrawCanvas = nullptr;
  platform::ReplaceWaitForTests(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Representations, SoakTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Synodic" : "Sidereal"; });
