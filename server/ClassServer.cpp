// The class server: one thread runs Asio's loop; each connection reads a
// request at a time (keep-alive), within a time and size limit, and
// answers it from the class's host.  The connections are bounded in all and
// from one address: a new one beyond a bound takes the place of the one
// idle longest, so that connections held open by one client crowd out no
// student's page.
#include "ClassServer.h"

#include <utility>  // Boost 1.74's headers need it in C++20

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// How long a connection may take to send a request, and stay idle between.
constexpr std::chrono::seconds kRequestTime{15};
// Connections at once, far fewer than the system's usual 1024 handles; and
// from one address, three for each student of a full class behind one
// school's address.
constexpr std::size_t kMostConnections = 512;
constexpr std::size_t kMostFromOneAddress = 3 * classroom::kMaxStudents;
// With no handle left for a new connection, accepting waits this long
// instead of trying again at once.
constexpr std::chrono::milliseconds kPauseWithoutHandles{100};

long long NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class Connection;

// The connections the server holds, on the server's thread only.
class Connections {
 public:
  void Add(Connection* connection) { held_.push_back(connection); }
  void Remove(Connection* connection) { std::erase(held_, connection); }
  // Room for one more connection from `address`: when the address, or the
  // server, holds its most, the connection idle longest (of that address,
  // or of all) is closed.  False when none is idle.
  bool MakeRoom(const std::string& address);
  // Closes the connection of `address` (empty: of any) that has been idle
  // longest; false when none is idle.
  bool CloseIdlest(const std::string& address);

 private:
  std::vector<Connection*> held_;
};

// One connection: reads requests and answers them until the client closes
// it or is too slow.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, std::string address, classroom::ClassHost& host, Connections& connections)
      : stream_(std::move(socket)), address_(std::move(address)), host_(host), connections_(connections) {}
  ~Connection() { connections_.Remove(this); }

  void Start() {
    connections_.Add(this);
    ReadRequest();
  }
  const std::string& address() const { return address_; }
  // Waiting for a request, and since when.
  bool idle() const { return idle_; }
  std::chrono::steady_clock::time_point idleSince() const { return idleSince_; }
  // Ends the connection at once; its handlers end it for good.
  void Close() {
    connections_.Remove(this);
    stream_.close();
  }

 private:
  void ReadRequest() {
    idle_ = true;
    idleSince_ = std::chrono::steady_clock::now();
    parser_.emplace();
    parser_->body_limit(classroom::kMaxBodyBytes);
    parser_->header_limit(8 * 1024);
    stream_.expires_after(kRequestTime);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(beast::error_code error) {
    idle_ = false;
    if (error == http::error::end_of_stream) return Shutdown();
    if (error == http::error::body_limit) return Send(Plain(http::status::payload_too_large, "request too large"), false);
    if (error) return Shutdown();
    const http::request<http::string_body>& request = parser_->get();
    Send(Answer(request), request.keep_alive());
  }

  http::response<http::string_body> Plain(http::status status, const char* why) {
    http::response<http::string_body> response{status, 11};
    response.set(http::field::content_type, "application/json");
    response.body() = std::string("{\"error\":\"") + why + "\"}";
    return response;
  }

  http::response<http::string_body> Answer(const http::request<http::string_body>& request) {
    classroom::Response answer;
    try {
      std::lock_guard<std::mutex> hold(host_.lock);
      answer = host_.Handle({std::string(request.method_string()), std::string(request.target()), request.body(),
                             address_, NowMilliseconds()});
    } catch (const std::exception&) {
      return Plain(http::status::service_unavailable, "the class file cannot be written");
    }
    http::response<http::string_body> response{static_cast<http::status>(answer.status), request.version()};
    response.set(http::field::content_type, answer.contentType);
    response.set(http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    if (answer.retryAfterSeconds > 0) response.set(http::field::retry_after, std::to_string(answer.retryAfterSeconds));
    response.set("Content-Security-Policy", "default-src 'self' 'unsafe-inline' 'unsafe-eval' blob: data:");
    if (request.method() != http::verb::head) response.body() = std::move(answer.body);
    response.prepare_payload();
    return response;
  }

  void Send(http::response<http::string_body> response, bool keepAlive) {
    response.keep_alive(keepAlive);
    response.prepare_payload();
    auto held = std::make_shared<http::response<http::string_body>>(std::move(response));
    http::async_write(stream_, *held, [self = shared_from_this(), held, keepAlive](beast::error_code error, std::size_t) {
      if (error || !keepAlive) return self->Shutdown();
      self->ReadRequest();
    });
  }

  void Shutdown() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  beast::tcp_stream stream_;
  std::string address_;  // the peer's
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  classroom::ClassHost& host_;
  Connections& connections_;
  bool idle_ = false;
  std::chrono::steady_clock::time_point idleSince_;
};

bool Connections::MakeRoom(const std::string& address) {
  const auto fromAddress = std::count_if(held_.begin(), held_.end(), [&](const Connection* c) { return c->address() == address; });
  if (static_cast<std::size_t>(fromAddress) >= kMostFromOneAddress) return CloseIdlest(address);
  if (held_.size() >= kMostConnections) return CloseIdlest({});
  return true;
}

bool Connections::CloseIdlest(const std::string& address) {
  Connection* idlest = nullptr;
  for (Connection* c : held_) {
    if (!c->idle() || (!address.empty() && c->address() != address)) continue;
    if (idlest == nullptr || c->idleSince() < idlest->idleSince()) idlest = c;
  }
  if (idlest == nullptr) return false;
  idlest->Close();
  return true;
}

// The peer's address as the class's limits know it.
std::string AddressOf(const tcp::socket& socket) {
  beast::error_code ignored;
  return ClientKey(socket.remote_endpoint(ignored).address().to_string(ignored));
}

}  // namespace

std::string ClientKey(const std::string& address) {
  beast::error_code error;
  const asio::ip::address parsed = asio::ip::make_address(address, error);
  if (error) return address;
  if (parsed.is_v4()) return parsed.to_string();
  const asio::ip::address_v6 v6 = parsed.to_v6();
  if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
  asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return asio::ip::address_v6(bytes).to_string() + "/64";
}

struct ClassServer::Impl {
  Connections connections;  // first: the connections that the loop still holds go before it
  asio::io_context context{1};
  tcp::acceptor acceptor{context};
  asio::steady_timer pause{context};
  classroom::ClassHost& host;
  std::thread thread;

  explicit Impl(classroom::ClassHost& h) : host(h) {}

  void Accept() {
    // One thread runs every handler: the connections need no strands.
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted) return;
      if (error) {
        // Out of handles, say: one is freed, and accepting waits a moment
        // instead of spinning.
        connections.CloseIdlest({});
        pause.expires_after(kPauseWithoutHandles);
        pause.async_wait([this](beast::error_code waited) {
          if (!waited) Accept();
        });
        return;
      }
      std::string address = AddressOf(socket);
      if (connections.MakeRoom(address)) {
        std::make_shared<Connection>(std::move(socket), std::move(address), host, connections)->Start();
      }  // else no room: the socket goes, and the client is refused
      Accept();
    });
  }
};

ClassServer::ClassServer(classroom::ClassHost& host, unsigned short port) : impl_(std::make_unique<Impl>(host)) {
  // Every interface, IPv6 and IPv4 alike where the system allows both on
  // one socket; IPv4 alone where it has no IPv6.
  beast::error_code error;
  tcp::endpoint where{asio::ip::address_v6::any(), port};
  impl_->acceptor.open(where.protocol(), error);
  if (!error) impl_->acceptor.set_option(asio::ip::v6_only{false}, error);
  if (error) {
    impl_->acceptor = tcp::acceptor(impl_->context);
    where = tcp::endpoint{asio::ip::address_v4::any(), port};
    impl_->acceptor.open(where.protocol(), error);
  }
#ifdef _WIN32
  // Windows lets a second program take a port that is reused: this one
  // holds its port alone, and a second class server is refused.
  if (!error) impl_->acceptor.set_option(asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>(true), error);
#else
  // A class started again at once takes its port back.
  if (!error) impl_->acceptor.set_option(asio::socket_base::reuse_address(true), error);
#endif
  if (!error) impl_->acceptor.bind(where, error);
  if (!error) impl_->acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) throw std::runtime_error("port " + std::to_string(port) + ": " + error.message());
  impl_->Accept();
  impl_->thread = std::thread([this] { impl_->context.run(); });
}

ClassServer::~ClassServer() {
  impl_->context.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

unsigned short ClassServer::Port() const { return impl_->acceptor.local_endpoint().port(); }

}  // namespace server
