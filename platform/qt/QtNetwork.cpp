// The machine's network addresses, from Qt's list of interfaces.
#include "platform/Network.h"

#include <QNetworkInterface>

namespace platform {

std::vector<std::string> NetworkAddresses() {
  std::vector<std::string> addresses;
  for (const QNetworkInterface& network : QNetworkInterface::allInterfaces()) {
    const auto flags = network.flags();
    // An interface counts only when it is both up and running; loopback is left out because it
    // reaches no other machine.
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
        flags.testFlag(QNetworkInterface::IsLoopBack))
      continue;
    // One interface may add several addresses, or none if it has no IPv4 address.
    for (const QNetworkAddressEntry& entry : network.addressEntries())
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) addresses.push_back(entry.ip().toString().toStdString());
  }
  return addresses;
}

}  // namespace platform
