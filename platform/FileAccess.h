// File access that never blocks: opening a named pipe without a writer, a
// terminal or a device must not stall the window's thread.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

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

}  // namespace platform
