// Files in the page: they live in the page's memory, where the program's
// own file functions reach them, and every file put in place is offered as
// a download.  BMP pictures are decoded by stb_image.
#include "Page.h"
#include "platform/PictureFile.h"
#include "platform/SavedFile.h"
#include "languages/Translation.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_THREAD_LOCALS
#include <stb/stb_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace platform {
using canvas::MakeDeviceColor;
using canvas::Pixel;
using canvas::ToPixel;
using languages::Fill;
using languages::Tr;


Image LoadBmp(const std::string& fileName) {
  int width = 0, height = 0, channels = 0;
  unsigned char* rgba = stbi_load(fileName.c_str(), &width, &height, &channels, 4);
  if (rgba == nullptr) {
    throw std::runtime_error(Fill(Tr("Cannot read picture file \"%1$s\": %2$s"), {fileName, stbi_failure_reason()}));
  }
  Image picture(width, height);
  if (picture.isNull()) {
    stbi_image_free(rgba);
    throw std::runtime_error(Fill(Tr("Cannot read picture file \"%1$s\": %2$s"), {fileName, Tr("out of memory")}));
  }
  const unsigned char* in = rgba;
  for (int y = 0; y < height; ++y) {
    Pixel* row = picture.scanLine(y);
    for (int x = 0; x < width; ++x, in += 4) row[x] = ToPixel(MakeDeviceColor(in[0], in[1], in[2]));
  }
  stbi_image_free(rgba);
  return picture;
}

struct SavedFile::Parts {
  std::FILE* file = nullptr;
  std::string temporary;  // beside the target, under a name of its own
};

SavedFile::SavedFile(const std::string& fileName, const std::string& kind, Claim how)
    : fileName_(fileName), kind_(kind), parts_(std::make_unique<Parts>()) {
  claim(how);
  parts_->temporary = fileName + ".part";
  parts_->file = std::fopen(parts_->temporary.c_str(), "wb");
  if (parts_->file == nullptr) fail(std::strerror(errno));
}

SavedFile::~SavedFile() {
  if (parts_ == nullptr || parts_->file == nullptr) return;
  std::fclose(parts_->file);
  std::remove(parts_->temporary.c_str());
}

void SavedFile::write(const void* bytes, std::size_t size) {
  if (size == 0 || std::fwrite(bytes, 1, size, parts_->file) == size) return;
  const std::string reason = std::strerror(errno);
  std::fclose(parts_->file);
  parts_->file = nullptr;
  std::remove(parts_->temporary.c_str());
  fail(reason);
}

void SavedFile::commit() {
  const bool closed = std::fclose(parts_->file) == 0;
  parts_->file = nullptr;
  if (!closed || std::rename(parts_->temporary.c_str(), fileName_.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::remove(parts_->temporary.c_str());
    fail(reason);
  }
  reservation_.keep();
  // The file stays in the page as well: it takes its number, and what was
  // saved reads back, as on the desktop.
  korbalind_page_download(fileName_.c_str());
}

}  // namespace platform
