// Reading the key queue that the window's key handlers fill.
#include "KernGraf.h"

#include "window/FensterGraf.h"

namespace KernGraf {

int ReadKeyCode() {
  std::string& queue = FensterGraf::KeyBuffer;
  if (queue.empty()) return 0;
  const int code = static_cast<unsigned char>(queue.front());
  queue.erase(0, 1);
  return code;
}

bool KeyAvailable() { return !FensterGraf::KeyBuffer.empty(); }

}  // namespace KernGraf
