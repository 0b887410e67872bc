// The class server: one thread runs Asio's loop; each connection reads a
// request at a time (keep-alive), within a time and size limit, and
// answers it from the class's host.
#include "ClassServer.h"

#include <utility>  // Boost 1.74's headers need it in C++20

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// How long a connection may take to send a request, and stay idle between.
constexpr std::chrono::seconds kRequestTime{15};

long long NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One connection: reads requests and answers them until the client closes
// it or is too slow.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, classroom::ClassHost& host) : stream_(std::move(socket)), host_(host) {}

  void Start() { ReadRequest(); }

 private:
  void ReadRequest() {
    parser_.emplace();
    parser_->body_limit(classroom::kMaxBodyBytes);
    parser_->header_limit(8 * 1024);
    stream_.expires_after(kRequestTime);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(beast::error_code error) {
    if (error == http::error::end_of_stream) return Close();
    if (error == http::error::body_limit) return Send(Plain(http::status::payload_too_large, "request too large"), false);
    if (error) return Close();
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
    std::string client;
    beast::error_code ignored;
    const tcp::endpoint peer = stream_.socket().remote_endpoint(ignored);
    client = peer.address().to_string(ignored);
    classroom::Response answer;
    try {
      std::lock_guard<std::mutex> hold(host_.lock);
      answer = host_.Handle({std::string(request.method_string()), std::string(request.target()), request.body(), client,
                             NowMilliseconds()});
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
      if (error || !keepAlive) return self->Close();
      self->ReadRequest();
    });
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  classroom::ClassHost& host_;
};

}  // namespace

struct ClassServer::Impl {
  asio::io_context context{1};
  tcp::acceptor acceptor{context};
  classroom::ClassHost& host;
  std::thread thread;

  explicit Impl(classroom::ClassHost& h) : host(h) {}

  void Accept() {
    acceptor.async_accept(asio::make_strand(context), [this](beast::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted) return;
      if (!error) std::make_shared<Connection>(std::move(socket), host)->Start();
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
  if (!error) impl_->acceptor.set_option(asio::socket_base::reuse_address(true), error);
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
