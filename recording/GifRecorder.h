// recording/ - how a GIF is made: the LZW coder (GifLzw), the file's bytes
// (GifFile), frames from pictures (GifFrames), a screen of another size
// fitted into the recording's (PictureFit) and the recorder with its
// coding thread (GifRecorder).  It uses the canvas's pictures and the
// platform's files written whole; the kernel says when a picture goes in.
//
// GifRecorder - pictures into an animated GIF file.  The caller's thread
// finds what changed since the frame before, where the canvas says it may
// have; a thread of the recorder's own codes and writes, and a full queue
// makes the caller wait, so no picture is lost.  Where there are no threads
// (the browser's page), the caller's thread codes each frame itself.  The file stands under its
// name only when the recording ends well.
#pragma once

#include "GifFile.h"
#include "GifFrames.h"
#include "canvas/Image.h"
#include "platform/SavedFile.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace gif {

class Recorder {
 public:
  // Starts a recording of width x height pictures in `colors`; throws
  // std::runtime_error "Cannot create recording "<fileName>": <reason>"
  // (platform::NameTakenError when `claim` holds the name and it is taken).
  Recorder(const std::string& fileName, int width, int height, const std::vector<Pixel>& colors,
           platform::SavedFile::Claim claim = platform::SavedFile::Claim::Replace);
  // An unfinished recording leaves nothing behind.
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Makes the next frame from `picture` (the recording's size), which
  // differs from the one before only within `mayDiffer`, after the one
  // before stood `stood` hundredths, and hands it to the coding thread.  A
  // picture like the one before makes no frame: that one stands longer.
  // Waits while the thread has enough to do; throws the error that stopped
  // the recording.
  void add(const Image& picture, const Region& mayDiffer, int stood);
  // Codes what is left, the last picture standing `stood` hundredths, ends
  // the file and puts it in place; throws when that fails, and leaves
  // nothing then.
  void finish(int stood);

 private:
  struct Frame {  // a frame to code; no indices: the picture stood still
    Rect rect;
    std::vector<std::uint8_t> indices;
    int delay = 0;  // hundredths: how long the frame before stood; once pending, how long this one has
  };
  static constexpr std::size_t kQueued = 4;

  void Work();
  // Lets the coding thread code what is queued and end.
  void StopWorker();
  void Code(Frame& frame);
  void WritePending();
  void WriteOut();

  const int width_;
  const int height_;
  Palette palette_;
  platform::SavedFile file_;
  Writer writer_;
  std::vector<std::uint8_t> bytes_;  // coded, not yet written
  FrameMaker frames_;                // on the caller's thread
  std::unique_ptr<Frame> pending_;   // coded once its delay is known

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Frame> queue_;
  bool closing_ = false;
  std::string error_;  // what stopped the recording
  std::thread worker_;
};

}  // namespace gif
