#include "GifLzw.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gif {

namespace {

// Where the run of `index` that begins at `at` ends, `stop` at the latest:
// eight indices compared at a time.
const std::uint8_t* RunEnd(const std::uint8_t* at, const std::uint8_t* stop, std::uint8_t index) {
  const std::uint64_t all = 0x0101010101010101ull * index;
  while (stop - at >= 8) {
    std::uint64_t eight;
    std::memcpy(&eight, at, 8);
    if (const std::uint64_t differ = eight ^ all; differ != 0) {
      // The first index that differs: the lowest differing byte, as the
      // indices lie in memory on a little-endian machine.
      return at + std::countr_zero(differ) / 8;
    }
    at += 8;
  }
  while (at < stop && *at == index) ++at;
  return at;
}

// Reads an image's indices in order, row after row.
class Reader {
 public:
  explicit Reader(const IndexedImage& image) : image_(image) { Enter(0); }

  bool done() const { return at_ == nullptr; }

  std::uint8_t take() {
    const std::uint8_t index = *at_++;
    if (at_ == end_) Enter(row_ + 1);
    return index;
  }

  // How many of the indices ahead, `limit` at most, are `index`.
  int countRun(std::uint8_t index, int limit) const {
    int count = 0;
    const std::uint8_t* at = at_;
    const std::uint8_t* end = end_;
    for (int row = row_;;) {
      const std::uint8_t* stop = at + std::min<std::ptrdiff_t>(end - at, limit - count);
      const std::uint8_t* first = at;
      at = RunEnd(at, stop, index);
      count += static_cast<int>(at - first);
      if (at < end || count == limit || ++row >= image_.height) return count;
      at = RowStart(row);
      end = at + image_.width;
    }
  }

  // Passes over `n` indices, no more than there are.
  void skip(int n) {
    while (n > 0) {
      const int step = static_cast<int>(std::min<std::ptrdiff_t>(n, end_ - at_));
      at_ += step;
      n -= step;
      if (at_ == end_) Enter(row_ + 1);
    }
  }

 private:
  const std::uint8_t* RowStart(int row) const { return image_.indices + row * image_.stride; }

  void Enter(int row) {
    row_ = row;
    if (row >= image_.height || image_.width <= 0) {
      at_ = end_ = nullptr;
      return;
    }
    at_ = RowStart(row);
    end_ = at_ + image_.width;
  }

  IndexedImage image_;
  int row_ = 0;
  const std::uint8_t* at_ = nullptr;
  const std::uint8_t* end_ = nullptr;
};

}  // namespace

int MinCodeSize(int colors) {
  int bits = 2;
  while (bits < 8 && (1 << bits) < colors) ++bits;
  return bits;
}

void LzwCoder::Encode(const IndexedImage& image, int minCodeSize, int runIndex, std::vector<std::uint8_t>& out) {
  symbolBits_ = std::clamp(minCodeSize, 2, 8);
  clear_ = 1 << symbolBits_;
  const bool runs = runIndex >= 0 && runIndex < clear_;
  runIndex_ = runs ? runIndex : -1;
  const std::size_t slots = static_cast<std::size_t>(kMaxCode + 1) << symbolBits_;
  if (children_.size() != slots) children_.assign(slots, 0);  // otherwise all 0 since the last image
  runCodes_.resize(kMaxCode + 2);

  out.push_back(static_cast<std::uint8_t>(symbolBits_));
  out_ = &out;
  bits_ = 0;
  bitCount_ = 0;
  blockStart_ = out.size();
  out.push_back(0);

  Reset();
  Put(clear_);
  Reader in(image);
  if (in.done()) {  // no pixels: an empty table and the end
    Put(clear_ + 1);
    Finish();
    return;
  }
  const auto run = static_cast<std::uint8_t>(runIndex);
  int current = in.take();
  int length = runs && current == runIndex ? 1 : 0;  // current stands for the run index `length` times
  while (!in.done()) {
    // Along a run: straight to the longest run code the indices ahead fill.
    if (length > 0 && length < runLength_) {
      const int ahead = in.countRun(run, runLength_ - length);
      if (ahead > 0) {
        in.skip(ahead);
        length += ahead;
        current = runCodes_[length];
        continue;
      }
    }
    const int symbol = in.take();
    const std::uint32_t slot = static_cast<std::uint32_t>(current) << symbolBits_ | static_cast<std::uint32_t>(symbol);
    if (const int longer = children_[slot]) {
      current = longer;
      length = 0;  // a run would have been taken above
      continue;
    }
    Put(current);
    if (next_ >= kMaxCode) {
      Put(clear_);
      Reset();
    } else {
      children_[slot] = static_cast<std::uint16_t>(next_);
      given_.push_back(slot);
      if (length > 0 && length == runLength_ && symbol == runIndex) runCodes_[++runLength_] = static_cast<std::uint16_t>(next_);
      ++next_;
    }
    current = symbol;
    length = runs && symbol == runIndex ? 1 : 0;
  }
  Put(current);
  Put(clear_ + 1);
  Finish();
  Reset();  // leaves the table empty for the next image
}

void LzwCoder::Reset() {
  for (std::uint32_t slot : given_) children_[slot] = 0;
  given_.clear();
  next_ = clear_ + 2;
  width_ = symbolBits_ + 1;
  widthLimit_ = 1 << width_;
  runLength_ = runIndex_ >= 0 ? 1 : 0;
  if (runIndex_ >= 0) runCodes_[1] = static_cast<std::uint16_t>(runIndex_);
}

void LzwCoder::Put(int code) {
  bits_ |= static_cast<std::uint64_t>(code) << bitCount_;
  bitCount_ += width_;
  std::vector<std::uint8_t>& out = *out_;
  while (bitCount_ >= 8) {
    out.push_back(static_cast<std::uint8_t>(bits_));
    bits_ >>= 8;
    bitCount_ -= 8;
    if (out.size() - blockStart_ == 256) {  // a full sub-block: 255 bytes after its length
      out[blockStart_] = 255;
      blockStart_ = out.size();
      out.push_back(0);
    }
  }
  // The decoder widens its codes when its table reaches the limit.
  if (next_ >= widthLimit_ && code <= kMaxCode) widthLimit_ = 1 << ++width_;
}

void LzwCoder::Finish() {
  std::vector<std::uint8_t>& out = *out_;
  if (bitCount_ > 0) {
    out.push_back(static_cast<std::uint8_t>(bits_));
    bits_ = 0;
    bitCount_ = 0;
  }
  const std::size_t length = out.size() - blockStart_ - 1;
  if (length > 0) {
    out[blockStart_] = static_cast<std::uint8_t>(length);
    out.push_back(0);  // the terminator
  }
  // else the open sub-block's length byte, 0, is the terminator
}

}  // namespace gif
