// The machine's network addresses, for the class server's projector page.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The addresses at which other devices of the local networks reach this
// machine: IPv4, one for each network that is up, without loopback.
std::vector<std::string> NetworkAddresses();

}  // namespace platform
