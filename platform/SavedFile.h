// Files written whole or not at all: written beside the target, then
// renamed over it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// A file written piece by piece that stands under its name only once it is
// committed; until then, and when anything fails, nothing of it is left.
// Each backend provides the parts.
class SavedFile {
 public:
  // Opens the file's temporary form beside `fileName`.  Every failure throws
  // std::runtime_error "Cannot create <kind> "<fileName>": <reason>".
  SavedFile(const std::string& fileName, const std::string& kind);
  // Removes what was written unless it was committed.
  ~SavedFile();
  SavedFile(const SavedFile&) = delete;
  SavedFile& operator=(const SavedFile&) = delete;

  void write(const void* bytes, std::size_t size);
  // Puts the file in place under its name.
  void commit();

 private:
  [[noreturn]] void fail(const std::string& reason) const;

  struct Parts;  // the backend's
  std::unique_ptr<Parts> parts_;
  std::string fileName_;
  std::string kind_;
};

// Writes `bytes` to `fileName` as a SavedFile does.
void WriteFileAtomically(const std::string& fileName, const std::string& bytes, const std::string& kind);

}  // namespace platform
