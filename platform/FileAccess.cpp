/*
 * Turns UTF-8 names into paths and back, tells what stands under a name, and reads, reserves,
 * appends to and cuts files. The POSIX readers share one non-blocking open, so a pipe or a
 * terminal cannot stall them. A reservation owns an empty file through its stored name, and an
 * empty name means that it owns nothing. The durable writers return only after fsync has
 * succeeded, and throw otherwise.
 */
#include "FileAccess.h"

#include "languages/Translation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {
using languages::Fill;
using languages::Tr;


std::filesystem::path PathOf(const std::string& name) {
  // A path built from char8_t text is read as UTF-8 on every system; one built from char would
  // follow the system's narrow encoding.
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string NameOf(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

bool NameTaken(const std::string& name) {
  if (name.empty()) return false;
  std::error_code error;
  // symlink_status looks at the link itself, so a link that leads nowhere counts as taken.
  // WhyNotReadable follows links and calls the same name missing.
  const auto status = std::filesystem::symlink_status(PathOf(name), error);
  return status.type() != std::filesystem::file_type::not_found && status.type() != std::filesystem::file_type::none;
}

std::string WhyNotReadable(const std::string& name) {
  if (name.empty()) return Tr("missing");
  std::error_code error;
  const auto status = std::filesystem::status(PathOf(name), error);
  switch (status.type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none: return Tr("missing");
    case std::filesystem::file_type::directory: return Tr("a folder");
    // The type says nothing of permissions, so only an actual open settles whether a regular file
    // can be read.
    case std::filesystem::file_type::regular: return CanOpenForReading(name) ? "" : Tr("unreadable");
    default: return error ? Tr("unreadable") : Tr("not a regular file");
  }
}

NameReservation::~NameReservation() {
  if (!name_.empty()) RemoveFile(name_);
}

NameReservation& NameReservation::operator=(NameReservation&& other) noexcept {
  if (this != &other) {
    // The file held so far is given up before the other name is taken over, as the destructor
    // would have done.
    if (!name_.empty()) RemoveFile(name_);
    name_ = std::move(other.name_);
    // A moved-from string may still hold its text; left so, the other reservation's destructor
    // would remove the file that this one now holds.
    other.name_.clear();
  }
  return *this;
}

#ifdef _WIN32

bool CanOpenForReading(const std::string& name) {
  if (name.empty()) return false;
  std::error_code error;
  if (std::filesystem::is_directory(PathOf(name), error)) return false;
  return std::ifstream(PathOf(name), std::ios::binary).is_open();
}

bool ReadFilePrefix(const std::string& name, std::size_t maxBytes, std::string& contents) {
  contents.clear();
  if (!CanOpenForReading(name)) return false;
  std::ifstream file(PathOf(name), std::ios::binary);
  if (!file.is_open()) return false;
  char chunk[4096];
  while (contents.size() < maxBytes && file) {
    file.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, maxBytes - contents.size())));
    // The last read usually comes up short and sets the stream's fail state, which ends the loop;
    // gcount still tells how many bytes arrived, and they are kept.
    contents.append(chunk, static_cast<std::size_t>(file.gcount()));
  }
  if (file.bad()) throw std::runtime_error(Fill(Tr("Cannot read \"%s\""), {name}));
  return true;
}

#else

namespace {

// Opens read-only without blocking (a pipe without a writer opens at once);
// directories count as not openable.  Returns -1 on failure.
int OpenNonBlocking(const std::string& name) {
  if (name.empty()) return -1;
  // O_NOCTTY keeps a terminal from becoming the process's controlling one, and O_CLOEXEC keeps the
  // descriptor out of programs started later.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  // Opening a directory read-only succeeds on POSIX systems, so it has to be turned away here, on
  // the descriptor already open.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool CanOpenForReading(const std::string& name) {
  const int fd = OpenNonBlocking(name);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool ReadFilePrefix(const std::string& name, std::size_t maxBytes, std::string& contents) {
  contents.clear();
  const int fd = OpenNonBlocking(name);
  if (fd < 0) return false;
  char chunk[4096];
  while (contents.size() < maxBytes) {
    // Never asks for more than is still allowed: with `maxBytes` 5000, a long file is read as 4096
    // and then at most 904 bytes.
    const std::size_t want = std::min(sizeof chunk, maxBytes - contents.size());
    const ssize_t got = ::read(fd, chunk, want);
    if (got > 0) {
      contents.append(chunk, static_cast<std::size_t>(got));
      continue;
    }
    if (got == 0 || errno == EAGAIN || errno == EWOULDBLOCK) break;  // end, or nothing there yet
    if (errno == EINTR) continue;
    // The reason is taken before close, which may change errno.
    const std::string reason = std::strerror(errno);
    ::close(fd);
    throw std::runtime_error(Fill(Tr("Cannot read \"%1$s\": %2$s"), {name, reason}));
  }
  ::close(fd);
  return true;
}

NameReservation::NameReservation(const std::string& name) {
  // O_CREAT with O_EXCL tests and creates in one step, so no other program can slip in between; it
  // also fails on a link that leads nowhere.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) throw NameTakenError(std::strerror(errno));
    throw std::runtime_error(std::strerror(errno));
  }
  ::close(fd);
  // Set last: the name is held only once the file is this reservation's own, so a file that stood
  // there before is never removed.
  name_ = name;
}

void RemoveFile(const std::string& name) { ::unlink(name.c_str()); }

void AppendDurably(const std::string& name, const std::string& text) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error(Fill(Tr("Cannot write \"%1$s\": %2$s"), {name, std::strerror(errno)}));
  struct stat before {};
  // The length before writing is what a failed append is cut back to; when it cannot be read,
  // nothing is cut.
  const bool sized = ::fstat(fd, &before) == 0;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // A write may take only part of the text; the next round goes on from there.
    written += static_cast<std::size_t>(n);
  }
  const bool whole = written == text.size() && ::fsync(fd) == 0;
  // Saved at once, since the ftruncate, fsync and close below may overwrite errno.
  const std::string reason = std::strerror(errno);
  // What a full disk let through is taken back: the file ends where it did.
  if (!whole && written > 0 && sized && ::ftruncate(fd, before.st_size) == 0) ::fsync(fd);
  ::close(fd);
  if (!whole) throw std::runtime_error(Fill(Tr("Cannot write \"%1$s\": %2$s"), {name, reason}));
}

void CutFileDurably(const std::string& name, std::size_t size) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  // Each step runs only if the one before succeeded, so errno still belongs to the step that
  // failed. Without O_CREAT a missing file is an error, not a new empty file.
  const bool cut = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
  const std::string reason = std::strerror(errno);
  if (fd >= 0) ::close(fd);
  if (!cut) throw std::runtime_error(Fill(Tr("Cannot write \"%1$s\": %2$s"), {name, reason}));
}

#endif

}  // namespace platform
