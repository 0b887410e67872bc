// giflib as the independent check of the program's GIF writing: the bytes
// its own encoder gives an image, and the frames its decoder reads from a
// file.
#pragma once

#include "recording/GifLzw.h"

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace giflib {

namespace detail {

struct Source {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

inline int Read(GifFileType* gif, GifByteType* into, int count) {
  auto* source = static_cast<Source*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), source->bytes->size() - source->at);
  std::memcpy(into, source->bytes->data() + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

inline int Write(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* sink = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  sink->insert(sink->end(), bytes, bytes + count);
  return count;
}

}  // namespace detail

// What giflib's EGifPutLine makes of `image` at `minCodeSize`: the code
// size byte, the sub-blocks and their terminator.
inline std::vector<std::uint8_t> CodedByGiflib(const gif::IndexedImage& image, int minCodeSize) {
  std::vector<std::uint8_t> file;
  int error = 0;
  GifFileType* gif = EGifOpen(&file, detail::Write, &error);
  ColorMapObject* map = GifMakeMapObject(1 << minCodeSize, nullptr);
  EGifPutScreenDesc(gif, image.width, image.height, minCodeSize, 0, map);
  EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr);
  for (int y = 0; y < image.height; ++y) {
    EGifPutLine(gif, const_cast<GifPixelType*>(image.indices + y * image.stride), image.width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  // Header, screen, palette and image descriptor before; the trailer after.
  const std::size_t start = 6 + 7 + 3 * (std::size_t{1} << minCodeSize) + 10;
  if (file.size() <= start) return {};
  return {file.begin() + static_cast<std::ptrdiff_t>(start), file.end() - 1};
}

struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  int delay = 0;         // hundredths
  int transparent = -1;  // the see-through index, or -1
  int disposal = 0;
  std::vector<std::uint8_t> indices;
};

struct File {
  bool ok = false;
  std::string error;
  int width = 0, height = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  bool loopsForever = false;
  std::vector<Frame> frames;
};

// Everything giflib's decoder reads from `bytes`.
inline File Decode(const std::vector<std::uint8_t>& bytes) {
  File file;
  detail::Source source{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, detail::Read, &error);
  if (gif == nullptr) {
    file.error = GifErrorString(error);
    return file;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    file.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return file;
  }
  file.ok = true;
  file.width = gif->SWidth;
  file.height = gif->SHeight;
  if (gif->SColorMap != nullptr) {
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType c = gif->SColorMap->Colors[i];
      file.palette.push_back(static_cast<std::uint32_t>(c.Red) << 16 | static_cast<std::uint32_t>(c.Green) << 8 | c.Blue);
    }
  }
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    Frame frame;
    frame.left = saved.ImageDesc.Left;
    frame.top = saved.ImageDesc.Top;
    frame.width = saved.ImageDesc.Width;
    frame.height = saved.ImageDesc.Height;
    frame.indices.assign(saved.RasterBits, saved.RasterBits + static_cast<std::size_t>(frame.width) * frame.height);
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
      frame.delay = control.DelayTime;
      frame.transparent = control.TransparentColor;
      frame.disposal = control.DisposalMode;
    }
    for (int e = 0; e + 1 < saved.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = saved.ExtensionBlocks[e];
      const ExtensionBlock& data = saved.ExtensionBlocks[e + 1];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1 &&
          data.Bytes[1] == 0 && data.Bytes[2] == 0) {
        file.loopsForever = true;
      }
    }
    file.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  return file;
}

// The bytes of the file at `path`; empty when it cannot be read.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the screen shows after each frame of `file` (0xRRGGBB by rows):
// each frame over the one before, its see-through pixels leaving that.
inline std::vector<std::vector<std::uint32_t>> Screens(const File& file) {
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(file.width) * file.height, 0);
  std::vector<std::vector<std::uint32_t>> shown;
  for (const Frame& f : file.frames) {
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        const int index = f.indices[static_cast<std::size_t>(y) * f.width + x];
        if (index != f.transparent) screen[static_cast<std::size_t>(f.top + y) * file.width + f.left + x] = file.palette.at(index);
      }
    }
    shown.push_back(screen);
  }
  return shown;
}

}  // namespace giflib
