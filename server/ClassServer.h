// server/ - the class server: the HTTP server (Boost.Beast over Boost.Asio)
// that carries the students' pages' requests to the class (classroom/) on
// the teacher's machine.  The same code serves on Linux and on Windows.
//
// ClassServer - listens on every interface at a port, on a thread of its
// own, and hands each request to the class's host under its lock.
#pragma once

#include "classroom/Requests.h"

#include <memory>
#include <string>

namespace server {

class ClassServer {
 public:
  // Starts serving `host` at `port` (0: a free port the system picks);
  // raises an error naming the port when it cannot listen there.
  ClassServer(classroom::ClassHost& host, unsigned short port);
  // Stops the server and waits for its thread.
  ~ClassServer();
  ClassServer(const ClassServer&) = delete;
  ClassServer& operator=(const ClassServer&) = delete;

  // The port it listens at.
  unsigned short Port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Who a peer at `address` is to the class's limits: an IPv4 address as
// itself, also when it arrives mapped into IPv6; any other IPv6 address as
// its network, the first 64 bits ("2001:db8:1:2::/64"), since one machine
// takes new addresses in its network at will.  Text that is no address is
// kept as it is.
std::string ClientKey(const std::string& address);

}  // namespace server
