// Files written whole or not at all: written beside the target, then
// renamed over it.
#pragma once

#include "FileAccess.h"

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// A file written piece by piece that stands under its name only once it is
// committed; until then, and when anything fails, nothing of it is left.
// Each backend provides the parts.
class SavedFile {
 public:
  // Whether the file may replace one of the same name when it is put in
  // place, or holds its name from the start and never replaces another.
  enum class Claim { Replace, Reserve };

  // Opens the file's temporary form beside `fileName`.  Every failure throws
  // std::runtime_error "Cannot create <kind> "<fileName>": <reason>", a
  // name held by another file NameTakenError.
  SavedFile(const std::string& fileName, const std::string& kind, Claim claim = Claim::Replace);
  // Removes what was written unless it was committed.
  ~SavedFile();
  SavedFile(const SavedFile&) = delete;
  SavedFile& operator=(const SavedFile&) = delete;

  void write(const void* bytes, std::size_t size);
  // Puts the file in place under its name.
  void commit();

 private:
  [[noreturn]] void fail(const std::string& reason) const;
  // Holds the file's name when `claim` asks for it (each backend's
  // constructor calls it first).
  void claim(Claim claim);

  std::string fileName_;
  std::string kind_;
  NameReservation reservation_;  // gone after the backend's parts
  struct Parts;                  // the backend's
  std::unique_ptr<Parts> parts_;
};

// Writes `bytes` to `fileName` as a SavedFile does.
void WriteFileAtomically(const std::string& fileName, const std::string& bytes, const std::string& kind);

}  // namespace platform
