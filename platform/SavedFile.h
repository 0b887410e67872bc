// Files written whole or not at all: written beside the target, then
// renamed over it.
#pragma once

#include <string>

namespace platform {

// Writes `bytes` to `fileName`.  Throws std::runtime_error "Cannot create
// <kind> "<fileName>": <reason>" when it cannot, and leaves nothing behind.
void WriteFileAtomically(const std::string& fileName, const std::string& bytes, const std::string& kind);

}  // namespace platform
