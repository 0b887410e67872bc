// Recording the pictures: the kernel's side of the GIF recorder, which
// follows the canvas's changes and the clock, and hands a picture over as
// often as a GIF shows them.  The pace of a GIF has this one owner: each
// picture stands as long as the clock says it stood on the screen, so a
// pause, a single step or a page lasts in the GIF as long as in the lesson.
#include "KernGraf.h"

#include "canvas/Canvas.h"
#include "platform/Clock.h"
#include "recording/GifRecorder.h"
#include "recording/PictureFit.h"

#include <memory>

namespace KernGraf {

namespace {

// The shortest time a recorded picture stands, in hundredths of a second:
// what every GIF viewer shows as it is.
constexpr long long kFrameHundredths = 2;
// A rendered recording's time: a tick's, as the running program's pace.
constexpr long long kTickMilliseconds = 10;

struct RecordingState {
  std::unique_ptr<gif::Recorder> recorder;
  std::unique_ptr<gif::PictureFit> fit;  // the screen at the recording's size, however it changes
  std::uint64_t handedOver = 0;  // the canvas's change count at the last picture handed over
  bool rendered = false;         // the time is the ticks', not the clock's
  bool started = false;          // the first picture is handed over
  long long ticks = 0;           // ticks since the start, for a rendered recording
  long long startedAt = 0;       // milliseconds on the recording's clock at the start
  long long handedHundredths = 0;  // the time the pictures handed over stood, in all
} g_recording;

// Milliseconds since the recording started, on its clock.
long long Elapsed() {
  if (g_recording.rendered) return g_recording.ticks * kTickMilliseconds;
  return platform::MonotonicMilliseconds() - g_recording.startedAt;
}

// Hundredths that the picture last handed over has stood so far.
int StoodSinceHandedOver() { return static_cast<int>(Elapsed() / 10 - g_recording.handedHundredths); }

// The colours the colour table can draw in.
std::vector<canvas::Pixel> TableColours() {
  std::vector<canvas::Pixel> colours;
  for (int i = ColorTableType::kFirst; i <= ColorTableType::kLast; ++i) colours.push_back(canvas::ToPixel(ColorTable[i]));
  return colours;
}

// The picture on the screen at the recording's size, and in `changed`
// where it may differ from the last one handed over.
const canvas::Image& ShownPicture(canvas::Region& changed) {
  return g_recording.fit->fit(DrawCanvas->image(), DrawCanvas->clientWidth(), DrawCanvas->clientHeight(), changed);
}

// The recording's first frame: the picture as it is now.
void HandOverFirstPicture() {
  canvas::Region changed{DrawCanvas->image().rect()};
  const canvas::Image& picture = ShownPicture(changed);
  g_recording.recorder->add(picture, {picture.rect()}, 0);
  g_recording.handedOver = DrawCanvas->changeCount();
  g_recording.started = true;
}

// Hands the picture over when the last has stood long enough.
void HandOverPicture() {
  if (!g_recording.started) {
    HandOverFirstPicture();
    return;
  }
  const int stood = StoodSinceHandedOver();
  if (stood < kFrameHundredths) return;
  canvas::Region changed = DrawCanvas->changedSince(g_recording.handedOver);
  const canvas::Image& picture = ShownPicture(changed);
  g_recording.recorder->add(picture, changed, stood);
  g_recording.handedOver = DrawCanvas->changeCount();
  g_recording.handedHundredths += stood;
}

// A recording the user starts holds its name from the start, so that no
// other program's takes it; a rendering writes the file it was told to.
bool Start(const std::string& FileName, bool rendered) {
  if (Recording() || DrawCanvas == nullptr) return true;
  const int width = DrawCanvas->clientWidth(), height = DrawCanvas->clientHeight();
  const auto claim = rendered ? platform::SavedFile::Claim::Replace : platform::SavedFile::Claim::Reserve;
  try {
    g_recording.recorder = std::make_unique<gif::Recorder>(FileName, width, height, TableColours(), claim);
  } catch (const platform::NameTakenError&) {
    return false;
  }
  g_recording.fit = std::make_unique<gif::PictureFit>(width, height);
  g_recording.rendered = rendered;
  g_recording.started = false;
  g_recording.ticks = 0;
  g_recording.startedAt = platform::MonotonicMilliseconds();
  g_recording.handedHundredths = 0;
  // On the screen the picture is there; a rendering's first tick draws it.
  try {
    if (!rendered) HandOverFirstPicture();
  } catch (...) {
    g_recording.recorder.reset();
    throw;
  }
  return true;
}

}  // namespace

bool Recording() { return g_recording.recorder != nullptr; }

bool StartRecording(const std::string& FileName) { return Start(FileName, false); }

void StartRenderedRecording(const std::string& FileName) { Start(FileName, true); }

void StopRecording() {
  if (!Recording()) return;
  const std::unique_ptr<gif::Recorder> recorder = std::move(g_recording.recorder);
  recorder->finish(std::max(StoodSinceHandedOver(), 1));
}

void AbandonRecording() { g_recording.recorder.reset(); }

void RecordTick() {
  if (!Recording() || DrawCanvas == nullptr) return;
  ++g_recording.ticks;
  try {
    HandOverPicture();
  } catch (...) {
    g_recording.recorder.reset();
    throw;
  }
}

}  // namespace KernGraf
