// BMP picture files: written whole or not at all, read back with a clear
// error.
#include "PictureFile.h"

#include "SavedFile.h"
#include "languages/Translation.h"

#include <stdexcept>

namespace platform {
using canvas::EncodeBmp;
using canvas::Image;
using languages::Fill;
using languages::N_;
using languages::Tr;


void SaveBmp(const std::string& fileName, const Image& picture, bool monochrome) {
  if (picture.isNull()) {
    throw std::runtime_error(Fill(Tr("Cannot create picture file \"%s\": the picture is empty"), {fileName}));
  }
  WriteFileAtomically(fileName, EncodeBmp(picture, monochrome), N_("picture file"));
}

}  // namespace platform
