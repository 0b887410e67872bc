#include "GifRecorder.h"

#include <algorithm>
#include <stdexcept>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace gif {

namespace {

// The coding thread yields to the animation's and to the display's: the
// queue lets it catch up in the time between pictures.
void YieldToTheAnimation() {
#ifdef _WIN32
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#elif !defined(__EMSCRIPTEN__)
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace

Recorder::Recorder(const std::string& fileName, int width, int height, const std::vector<Pixel>& colors,
                   platform::SavedFile::Claim claim)
    : width_(width), height_(height), palette_(colors), file_(fileName, "recording", claim), frames_(width, height) {
  writer_.Begin(width, height, palette_.rgb(), bytes_);
  WriteOut();
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  worker_ = std::thread([this] { Work(); });
#endif
}

Recorder::~Recorder() { StopWorker(); }

void Recorder::StopWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void Recorder::add(const Image& picture, const Region& mayDiffer, int stood) {
  Frame frame;
  frame.delay = stood;
  frames_.next(picture, mayDiffer, palette_, frame.indices, frame.rect);
  if (!worker_.joinable()) {  // no threads (the browser's page): coded here and now
    Code(frame);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kQueued || !error_.empty(); });
  if (!error_.empty()) throw std::runtime_error(error_);
  queue_.push_back(std::move(frame));
  lock.unlock();
  changed_.notify_all();
}

void Recorder::finish(int stood) {
  StopWorker();
  if (!error_.empty()) throw std::runtime_error(error_);
  if (pending_ != nullptr) pending_->delay += stood;
  WritePending();
  Writer::End(bytes_);
  WriteOut();
  file_.commit();
}

void Recorder::Work() {
  YieldToTheAnimation();
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
    if (queue_.empty()) return;  // closing, and everything coded
    Frame frame = std::move(queue_.front());
    queue_.pop_front();
    const bool failed = !error_.empty();
    lock.unlock();
    changed_.notify_all();
    if (failed) continue;  // what comes after an error is dropped
    try {
      Code(frame);
    } catch (const std::exception& error) {
      lock.lock();
      error_ = error.what();
      lock.unlock();
      changed_.notify_all();
    }
  }
}

void Recorder::Code(Frame& frame) {
  if (pending_ != nullptr) pending_->delay += frame.delay;  // the frame before stood this long
  if (frame.indices.empty()) return;                        // the picture stood still: it stands on
  WritePending();
  frame.delay = 0;
  pending_ = std::make_unique<Frame>(std::move(frame));
}

void Recorder::WritePending() {
  if (pending_ == nullptr) return;
  // A GIF's frame stands at most 0xFFFF hundredths (about 11 minutes): a
  // picture that stood longer goes on in frames of one see-through pixel.
  constexpr int kLongest = 0xFFFF;
  const Rect& r = pending_->rect;
  int delay = pending_->delay;
  writer_.Add({{pending_->indices.data(), r.width, r.height, r.width}, r.x, r.y, std::min(delay, kLongest),
               palette_.transparent()},
              bytes_);
  const auto seeThrough = static_cast<std::uint8_t>(palette_.transparent());
  for (delay -= kLongest; delay > 0; delay -= kLongest) {
    writer_.Add({{&seeThrough, 1, 1, 1}, 0, 0, std::min(delay, kLongest), palette_.transparent()}, bytes_);
  }
  pending_.reset();
  WriteOut();
}

void Recorder::WriteOut() {
  file_.write(bytes_.data(), bytes_.size());
  bytes_.clear();
}

}  // namespace gif
