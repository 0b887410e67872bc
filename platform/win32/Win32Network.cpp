// The machine's network addresses, from Windows' list of adapters.
#include "platform/Network.h"

// Winsock's header before windows.h, which would bring in the old one.
#include <winsock2.h>

#include "platform/win32/WindowsApi.h"

#include <iphlpapi.h>

namespace platform {

namespace {

// "a.b.c.d" of an IPv4 socket address; the bytes stand in network order.
std::string DottedAddress(const sockaddr_in& address) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&address.sin_addr);
  return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
         std::to_string(bytes[3]);
}

}  // namespace

std::vector<std::string> NetworkAddresses() {
  constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  // The list's size is known only by asking; it may grow between two asks.
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.resize(size);
    result = GetAdaptersAddresses(AF_INET, kFlags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  std::vector<std::string> addresses;
  if (result != NO_ERROR) return addresses;
  for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
       adapter = adapter->Next) {
    if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    for (auto* entry = adapter->FirstUnicastAddress; entry != nullptr; entry = entry->Next)
      if (entry->Address.lpSockaddr != nullptr && entry->Address.lpSockaddr->sa_family == AF_INET)
        addresses.push_back(DottedAddress(*reinterpret_cast<const sockaddr_in*>(entry->Address.lpSockaddr)));
  }
  return addresses;
}

}  // namespace platform
