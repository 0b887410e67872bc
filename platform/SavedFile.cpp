#include "SavedFile.h"

#include <stdexcept>

namespace platform {

void SavedFile::fail(const std::string& reason) const {
  throw std::runtime_error("Cannot create " + kind_ + " \"" + fileName_ + "\": " + reason);
}

void WriteFileAtomically(const std::string& fileName, const std::string& bytes, const std::string& kind) {
  SavedFile file(fileName, kind);
  file.write(bytes.data(), bytes.size());
  file.commit();
}

}  // namespace platform
