// The GIF coder against giflib's on the same frames of the lesson at
// 1920 x 1080 (large Earth, shadow on, every second picture), and the cost
// of making each frame.  Per pixel of the coded rectangles:
// the items a second.
#include "BenchScene.h"
#include "recording/GifFile.h"
#include "recording/GifFrames.h"
#include "support/Giflib.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The indices lie row by row, rect.width to a row with no padding, and rect says where in the
// picture they belong.
struct RecordedFrame {
  canvas::Rect rect;
  std::vector<std::uint8_t> indices;
};

struct Recording {
  std::vector<RecordedFrame> frames;
  int transparent = 0;
  int minCodeSize = 2;
  // The sum of the index counts of all frames, so one pass over the recording codes this many
  // pixels; the opening full picture is not in it.
  std::int64_t pixels = 0;
};

// The colours of the colour table as pictures hold them.
std::vector<canvas::Pixel> TableColours() {
  std::vector<canvas::Pixel> colours;
  for (int i = 0; i < 16; ++i) colours.push_back(canvas::ToPixel(KernGraf::ColorTable[i]));
  return colours;
}

// Forty frames of the lesson, each the rectangle two pictures on.
const Recording& LessonFrames(bool synodic) {
  // Each mode is recorded once, on the first call for it, and kept until the program ends, so both
  // coders work on the same frames and the returned reference stays valid. A non-empty frame list
  // is the mark that the recording is done.
  static Recording recordings[2];
  Recording& recording = recordings[synodic ? 1 : 0];
  if (!recording.frames.empty()) return recording;
  bench::Scene scene(1920, 1080, synodic);
  const gif::Palette palette(TableColours());
  recording.transparent = palette.transparent();
  recording.minCodeSize = gif::MinCodeSize(static_cast<int>(palette.rgb().size()));
  gif::FrameMaker maker(1920, 1080);
  RecordedFrame first;
  // The maker looks for differences from the picture before, so it is first given the whole
  // opening picture. That frame is dropped: only the changes after it are measured.
  maker.next(scene.canvas().image(), {scene.canvas().image().rect()}, palette, first.indices, first.rect);
  while (recording.frames.size() < 40) {
    // Read before the two steps, or changedSince would miss what they draw.
    const std::uint64_t since = scene.canvas().changeCount();
    Simulation::ClockStep();
    Simulation::ClockStep();
    RecordedFrame frame;
    // Without a difference there is no frame to keep, so the loop counts frames, not steps, on its
    // way to forty.
    if (!maker.next(scene.canvas().image(), scene.canvas().changedSince(since), palette, frame.indices, frame.rect)) {
      continue;
    }
    recording.pixels += static_cast<std::int64_t>(frame.indices.size());
    recording.frames.push_back(std::move(frame));
  }
  return recording;
}

gif::IndexedImage ImageOf(const RecordedFrame& frame) {
  return {frame.indices.data(), frame.rect.width, frame.rect.height, frame.rect.width};
}

void BM_GifCoder(benchmark::State& state) {
  const Recording& recording = LessonFrames(state.range(0) != 0);
  gif::LzwCoder coder;
  std::vector<std::uint8_t> out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const RecordedFrame& frame : recording.frames) {
      // Clearing keeps the capacity, so after the first pass the buffer hardly has to grow, and
      // out.size() is the length of this one frame.
      out.clear();
      coder.Encode(ImageOf(frame), recording.minCodeSize, recording.transparent, out);
      bytes += out.size();
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * recording.pixels);
  // Every iteration codes all the frames: 3 iterations over 40 frames divide the bytes by 120.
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

// Making a frame: finding where two pictures on the picture differs, where
// the canvas says it may, and its indices.
void BM_GifFrame(benchmark::State& state) {
  bench::Scene scene(1920, 1080, state.range(0) != 0);
  const gif::Palette palette(TableColours());
  gif::FrameMaker maker(1920, 1080);
  std::vector<std::uint8_t> indices;
  canvas::Rect changed;
  maker.next(scene.canvas().image(), {scene.canvas().image().rect()}, palette, indices, changed);
  std::int64_t pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::uint64_t since = scene.canvas().changeCount();
    Simulation::ClockStep();
    Simulation::ClockStep();
    // changedSince settles the queued drawing, so that work falls into the pause and is not timed
    // as the maker's.
    const canvas::Region mayDiffer = scene.canvas().changedSince(since);
    state.ResumeTiming();
    if (maker.next(scene.canvas().image(), mayDiffer, palette, indices, changed)) {
      // The changed rectangle can differ from round to round, so pixels are summed as they come
      // instead of multiplied by the iterations.
      pixels += static_cast<std::int64_t>(indices.size());
    }
  }
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_GifFrame)->ArgName("synodic")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
