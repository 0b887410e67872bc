// Recording the pictures: the kernel's side of the GIF recorder, which
// follows the canvas's changes and hands every second picture over.
#include "KernGraf.h"

#include "canvas/Canvas.h"
#include "recording/GifRecorder.h"

#include <memory>

namespace KernGraf {

namespace {

// Hundredths of a second a recorded picture stands: two ticks' time.
constexpr int kDelay = 2;

struct RecordingState {
  std::unique_ptr<gif::Recorder> recorder;
  std::uint64_t handedOver = 0;  // the canvas's change count at the last picture handed over
  int ticks = 0;
} g_recording;

// The colours the colour table can draw in.
std::vector<canvas::Pixel> TableColours() {
  std::vector<canvas::Pixel> colours;
  for (int i = ColorTableType::kFirst; i <= ColorTableType::kLast; ++i) colours.push_back(canvas::ToPixel(ColorTable[i]));
  return colours;
}

}  // namespace

bool Recording() { return g_recording.recorder != nullptr; }

void StartRecording(const std::string& FileName) {
  if (Recording() || DrawCanvas == nullptr) return;
  const canvas::Image& picture = DrawCanvas->image();
  auto recorder = std::make_unique<gif::Recorder>(FileName, picture.width(), picture.height(), TableColours());
  recorder->add(picture, {picture.rect()}, kDelay);
  g_recording.recorder = std::move(recorder);
  g_recording.handedOver = DrawCanvas->changeCount();
  g_recording.ticks = 0;
}

void StopRecording() {
  if (!Recording()) return;
  const std::unique_ptr<gif::Recorder> recorder = std::move(g_recording.recorder);
  recorder->finish();
}

void AbandonRecording() { g_recording.recorder.reset(); }

void RecordTick() {
  if (!Recording() || DrawCanvas == nullptr) return;
  if (++g_recording.ticks % 2 != 0) return;
  const canvas::Image& picture = DrawCanvas->image();
  gif::Recorder& recorder = *g_recording.recorder;
  // A screen of another size ends the recording, which keeps what it has.
  if (picture.width() != recorder.width() || picture.height() != recorder.height()) {
    StopRecording();
    return;
  }
  try {
    recorder.add(picture, DrawCanvas->changedSince(g_recording.handedOver), kDelay);
    g_recording.handedOver = DrawCanvas->changeCount();
  } catch (...) {
    g_recording.recorder.reset();
    throw;
  }
}

}  // namespace KernGraf
