// The GIF coder against giflib's on the same frames of the lesson at
// 1920 x 1080 (large Earth, shadow on, every second picture), and the cost
// of finding each frame's rectangle.  Per pixel of the coded rectangles:
// the items a second.
#include "BenchScene.h"
#include "platform/GifFile.h"
#include "platform/GifFrames.h"
#include "support/Giflib.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct RecordedFrame {
  platform::Rect rect;
  std::vector<std::uint8_t> indices;
};

struct Recording {
  std::vector<RecordedFrame> frames;
  int transparent = 0;
  int minCodeSize = 2;
  std::int64_t pixels = 0;
};

// The colours of the colour table as pictures hold them.
std::vector<platform::Pixel> TableColours() {
  std::vector<platform::Pixel> colours;
  for (int i = 0; i < 16; ++i) colours.push_back(platform::ToPixel(KernGraf::ColorTable[i]));
  return colours;
}

// The area the canvas marks as changed, as one rectangle.
platform::Rect ChangedArea(platform::Canvas& canvas) {
  platform::Rect all{};
  for (const platform::Rect& r : canvas.takeDirty()) all = all.united(r);
  return all;
}

// Forty frames of the lesson, each the rectangle two pictures on.
const Recording& LessonFrames(bool synodic) {
  static Recording recordings[2];
  Recording& recording = recordings[synodic ? 1 : 0];
  if (!recording.frames.empty()) return recording;
  bench::Scene scene(1920, 1080, synodic);
  const platform::gif::Palette palette(TableColours());
  recording.transparent = palette.transparent();
  recording.minCodeSize = platform::gif::MinCodeSize(static_cast<int>(palette.rgb().size()));
  platform::Image before = scene.canvas().image();
  while (recording.frames.size() < 40) {
    Simulation::ClockStep();
    platform::Rect area = ChangedArea(scene.canvas());
    Simulation::ClockStep();
    const platform::Rect second = ChangedArea(scene.canvas());
    area = area.united(second);
    RecordedFrame frame;
    if (!platform::gif::Difference(before, scene.canvas().image(), area, palette, frame.indices, frame.rect)) continue;
    recording.pixels += static_cast<std::int64_t>(frame.indices.size());
    recording.frames.push_back(std::move(frame));
    before = scene.canvas().image();
  }
  return recording;
}

platform::gif::IndexedImage ImageOf(const RecordedFrame& frame) {
  return {frame.indices.data(), frame.rect.width, frame.rect.height, frame.rect.width};
}

void BM_GifCoder(benchmark::State& state) {
  const Recording& recording = LessonFrames(state.range(0) != 0);
  platform::gif::LzwCoder coder;
  std::vector<std::uint8_t> out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const RecordedFrame& frame : recording.frames) {
      out.clear();
      coder.Encode(ImageOf(frame), recording.minCodeSize, recording.transparent, out);
      bytes += out.size();
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * recording.pixels);
  state.counters["bytes_per_frame"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations() * recording.frames.size());
  state.counters["pixels_per_frame"] = static_cast<double>(recording.pixels) / static_cast<double>(recording.frames.size());
}
BENCHMARK(BM_GifCoder)->ArgName("synodic")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GiflibCoder(benchmark::State& state) {
  const Recording& recording = LessonFrames(state.range(0) != 0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const RecordedFrame& frame : recording.frames) bytes += giflib::CodedByGiflib(ImageOf(frame), recording.minCodeSize).size();
  }
  state.SetItemsProcessed(state.iterations() * recording.pixels);
  state.counters["bytes_per_frame"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations() * recording.frames.size());
}
BENCHMARK(BM_GiflibCoder)->ArgName("synodic")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Finding a frame's rectangle and its indices from two pictures.
void BM_GifDifference(benchmark::State& state) {
  bench::Scene scene(1920, 1080, state.range(0) != 0);
  const platform::gif::Palette palette(TableColours());
  std::vector<std::uint8_t> indices;
  platform::Rect changed;
  platform::Image before = scene.canvas().image();
  std::int64_t pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Simulation::ClockStep();
    platform::Rect area = ChangedArea(scene.canvas());
    Simulation::ClockStep();
    area = area.united(ChangedArea(scene.canvas()));
    state.ResumeTiming();
    if (platform::gif::Difference(before, scene.canvas().image(), area, palette, indices, changed)) {
      pixels += static_cast<std::int64_t>(indices.size());
    }
    state.PauseTiming();
    before = scene.canvas().image();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_GifDifference)->ArgName("synodic")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
