// GifLzw - the LZW coder of GIF image data: palette indices in, the coded
// bytes of one image out, in the sub-blocks a GIF file keeps them in.
//
// The codes are exactly those of the usual GIF encoder (greedy matching,
// the table cleared when code 4095 would be next), so any decoder reads
// them.  Two things make it fast: the string table is a dense array of
// children (code x symbol) instead of a hash, and a run of the frame's
// transparent index is taken in one step through the codes known to stand
// for "that index k times".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

// A rectangle of palette indices: `height` rows of `width` bytes, each row
// `stride` bytes after the one before.
struct IndexedImage {
  const std::uint8_t* indices = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
};

// The smallest LZW minimum code size for a palette of `colors` entries
// (2..8, as GIF allows).
int MinCodeSize(int colors);

class LzwCoder {
 public:
  // Appends `image`'s code size byte, its coded data in sub-blocks and the
  // block terminator to `out`.  Every index must be below 1 << minCodeSize
  // (2..8).  `runIndex` (or -1) is the index long runs are expected of: the
  // frame's transparent one.
  void Encode(const IndexedImage& image, int minCodeSize, int runIndex, std::vector<std::uint8_t>& out);

 private:
  static constexpr int kMaxCode = 4095;  // the table is cleared before this code is given

  // Starts an empty table for `minCodeSize`.
  void Reset();
  // Writes one code at the current width; widens it when the next code
  // needs more bits.
  void Put(int code);
  // Pads the last byte and closes the last sub-block.
  void Finish();

  // The table, kept between images so that coding allocates nothing.
  std::vector<std::uint16_t> children_;  // children_[code << symbolBits_ | symbol]: the longer string's code, or 0
  std::vector<std::uint32_t> given_;     // the children_ slot each code since the last clear was given in
  std::vector<std::uint16_t> runCodes_;  // runCodes_[k]: the code of the run index k times (k <= runLength_)
  int runLength_ = 0;                    // the longest run with a code
  int runIndex_ = -1;                    // the index of the runs, or -1

  int symbolBits_ = 0;  // the minimum code size
  int clear_ = 0;       // the clear code, the end code after it
  int next_ = 0;        // the code the next new string gets
  int width_ = 0;       // bits per code now
  int widthLimit_ = 0;  // 1 << width_

  // The output: bits not yet whole bytes, and where the open sub-block's
  // length byte stands.
  std::vector<std::uint8_t>* out_ = nullptr;
  std::uint64_t bits_ = 0;
  int bitCount_ = 0;
  std::size_t blockStart_ = 0;
};

}  // namespace gif
