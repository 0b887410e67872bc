// File access that never blocks: opening a named pipe without a writer, a
// terminal or a device must not stall the window's thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

// The path of a name in UTF-8, the program's text, on every system (on
// Windows the narrow string would be read in the system's code page).
std::filesystem::path PathOf(const std::string& name);
// The UTF-8 name of a path.
std::string NameOf(const std::filesystem::path& path);

// True when `name` is not empty, is no directory and opens for reading.
bool CanOpenForReading(const std::string& name);

// True when anything at all stands under `name`: a file of any kind, a
// directory, or a link, even one that leads nowhere.
bool NameTaken(const std::string& name);

// Why `name` is no regular file that opens for reading, in a few words
// ("missing", "a folder", "not a regular file", "unreadable"); empty when
// it is one.
std::string WhyNotReadable(const std::string& name);

// Reads at most `maxBytes` from the start of the file without waiting for
// data that is not there yet.  Returns false when the file cannot be opened;
// throws std::runtime_error on a read error after a successful open.
bool ReadFilePrefix(const std::string& name, std::size_t maxBytes, std::string& contents);

// Raised when a name to be held is taken already.
struct NameTakenError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A name held by an empty file of its own for a file written later, so that
// no other program takes it meanwhile.  The empty file goes when the
// reservation does, unless it was kept (the written file now stands there).
class NameReservation {
 public:
  NameReservation() = default;
  // Throws NameTakenError when anything stands under `name`, else
  // std::runtime_error with the system's reason when it cannot be created.
  explicit NameReservation(const std::string& name);
  ~NameReservation();
  NameReservation(NameReservation&& other) noexcept : name_(std::move(other.name_)) { other.name_.clear(); }
  NameReservation& operator=(NameReservation&& other) noexcept;
  // The file under the name is the one written: it stays.
  void keep() { name_.clear(); }

 private:
  std::string name_;  // empty when nothing is held
};

// Removes the file `name`; nothing when it cannot.
void RemoveFile(const std::string& name);

// Appends `text` to the file `name` (made when missing) and waits until the
// disk holds it, so that a power cut right after loses nothing of it.
// Throws std::runtime_error with the system's reason when it cannot, and
// leaves the file as it was then: a full disk leaves no half of the text.
void AppendDurably(const std::string& name, const std::string& text);

// Cuts the file `name` to its first `size` bytes and waits until the disk
// holds it so.  Throws std::runtime_error with the system's reason when it
// cannot.
void CutFileDurably(const std::string& name, std::size_t size);

}  // namespace platform
