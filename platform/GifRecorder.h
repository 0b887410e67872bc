// GifRecorder - pictures into an animated GIF file on a thread of its own.
// The caller hands over each picture with the part that may have changed
// and goes on; a full queue makes it wait, so no picture is lost.  The
// file stands under its name only when the recording ends well.
#pragma once

#include "GifFile.h"
#include "GifFrames.h"
#include "Image.h"
#include "SavedFile.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::gif {

class Recorder {
 public:
  // Starts a recording of width x height pictures in `colors`; throws
  // std::runtime_error "Cannot create recording "<fileName>": <reason>".
  Recorder(const std::string& fileName, int width, int height, const std::vector<Pixel>& colors);
  // An unfinished recording leaves nothing behind.
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Hands over `picture` (the recording's size), which differs from the one
  // before only within `changed`, to be shown for `delay` hundredths.
  // Throws the error that stopped the recording.
  void add(const Image& picture, const Rect& changed, int delay);
  // Codes what is left, ends the file and puts it in place; throws when
  // that fails, and leaves nothing then.
  void finish();
  // Frames in the file so far (a picture that changes nothing lengthens
  // the frame before instead).
  int frames() const;

 private:
  struct Part {  // a picture's part that may have changed
    Rect area;
    Image pixels;
    int delay = 0;
  };
  struct Pending {  // a frame coded once its delay is known
    Rect rect;
    std::vector<std::uint8_t> indices;
    int delay = 0;
  };
  static constexpr std::size_t kQueued = 4;

  void Work();
  void Code(const Part& part);
  void WritePending();
  void WriteOut();

  const int width_;
  const int height_;
  Palette palette_;
  SavedFile file_;
  Writer writer_;
  std::vector<std::uint8_t> bytes_;  // coded, not yet written
  Image shown_;    // what the file shows after its last frame
  Image current_;  // the last picture handed over
  std::unique_ptr<Pending> pending_;
  int frames_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Part> queue_;
  bool closing_ = false;
  std::string error_;  // what stopped the recording
  std::thread worker_;
};

}  // namespace platform::gif
