// The class server under connections held open: from one address they are
// bounded, the idle ones closed first, and a student at another address is
// served meanwhile; out of handles, the server waits instead of spinning.
// Every client is on loopback, each address (127.0.0.2, 127.0.0.3, ...)
// standing for a device of its own.
#include "classroom/Requests.h"
#include "server/ClassServer.h"
#include "support/Sanitizers.h"

#include <utility>  // Boost 1.74's headers need it in C++20

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// Connections the server lets one address hold: three for each student of
// a full class behind one address.
constexpr std::size_t kFromOneAddress = 3 * classroom::kMaxStudents;

class ClassServerTest : public ::testing::Test {
 protected:
  ClassServerTest() : host_(Record(), 1, "<!doctype html><title>korbalind</title>", [](const std::string&) {}) {}

  static classroom::ClassRecord Record() {
    classroom::ClassRecord record;
    record.transit = 1;
    record.code = "4821";
    return record;
  }

  // A connection from `source` to the server, sending nothing.
  std::unique_ptr<tcp::socket> Connect(const char* source) {
    auto socket = std::make_unique<tcp::socket>(context_);
    socket->open(tcp::v4());
    socket->bind({asio::ip::make_address(source), 0});
    socket->connect({asio::ip::make_address("127.0.0.1"), server_.Port()});
    return socket;
  }

  // The page loaded from `source`, as a student's browser asks for it; the
  // status, or 0 when no answer came within 10 s.
  int LoadPage(const char* source) {
    const std::unique_ptr<tcp::socket> socket = Connect(source);
    const timeval wait{10, 0};
    ::setsockopt(socket->native_handle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    http::request<http::string_body> request{http::verb::get, "/", 11};
    request.set(http::field::host, "127.0.0.1");
    request.keep_alive(false);
    boost::beast::error_code error;
    http::write(*socket, request, error);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    if (!error) http::read(*socket, buffer, response, error);
    if (error) return 0;
    EXPECT_NE(response.body().find("korbalind"), std::string::npos);
    return static_cast<int>(response.result_int());
  }

  // How many of `sockets` the server has closed, looked at for at most
  // `within` until `expected` are.
  static std::size_t ClosedByTheServer(const std::vector<std::unique_ptr<tcp::socket>>& sockets, std::size_t expected,
                                       std::chrono::milliseconds within) {
    std::vector<bool> closed(sockets.size(), false);
    std::size_t count = 0;
    const auto until = std::chrono::steady_clock::now() + within;
    while (count < expected && std::chrono::steady_clock::now() < until) {
      for (std::size_t i = 0; i < sockets.size(); ++i) {
        if (closed[i]) continue;
        pollfd ends{sockets[i]->native_handle(), POLLIN | POLLRDHUP, 0};
        if (::poll(&ends, 1, 0) == 1 && (ends.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) closed[i] = true, ++count;
      }
      std::this_thread::sleep_for(10ms);
    }
    return count;
  }

  // Seconds of processor time this process used.
  static double ProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }

  classroom::ClassHost host_;
  server::ClassServer server_{host_, 0};
  asio::io_context context_;
};

}  // namespace

TEST_F(ClassServerTest, IdleConnectionsFromOneAddressCrowdOutNoStudent) {
  std::vector<std::unique_ptr<tcp::socket>> held;
  for (int i = 0; i < 500; ++i) held.push_back(Connect("127.0.0.2"));
  EXPECT_EQ(LoadPage("127.0.0.3"), 200) << "a student at another address loads the page";
  // The server kept the newest of them and closed the ones idle longest.
  const std::vector<std::unique_ptr<tcp::socket>> newest(std::make_move_iterator(held.end() - kFromOneAddress),
                                                         std::make_move_iterator(held.end()));
  held.resize(held.size() - kFromOneAddress);
  EXPECT_EQ(ClosedByTheServer(held, held.size(), 10s), held.size()) << "the oldest are closed";
  EXPECT_EQ(ClosedByTheServer(newest, 1, 500ms), 0u) << "the newest stay";
  // Holding them costs the server nothing while nothing comes.
  const double before = ProcessorSeconds();
  std::this_thread::sleep_for(1s);
  EXPECT_LT(ProcessorSeconds() - before, 0.3) << "the server's thread stays near idle";
}

TEST_F(ClassServerTest, OutOfHandlesTheServerWaitsInsteadOfSpinning) {
#ifdef KORBALIND_ASAN
  // The sanitizers' checks need handles of their own, and find none here.
  GTEST_SKIP() << "no handles for the sanitizers' runtime; the ordinary build runs this";
#endif
  // The clients' sockets are made first, then the handles run out: the
  // server can accept a few of them and no more.
  std::vector<std::unique_ptr<tcp::socket>> clients;
  for (int i = 0; i < 20; ++i) {
    clients.push_back(std::make_unique<tcp::socket>(context_));
    clients.back()->open(tcp::v4());
    clients.back()->bind({asio::ip::make_address("127.0.0.2"), 0});
  }
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  int highest = 0;
  for (const auto& c : clients) highest = std::max(highest, c->native_handle());
  rlimit few = before;
  few.rlim_cur = static_cast<rlim_t>(highest + 4);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
  for (const auto& c : clients) c->connect({asio::ip::make_address("127.0.0.1"), server_.Port()});
  const double start = ProcessorSeconds();
  std::this_thread::sleep_for(1s);
  const double used = ProcessorSeconds() - start;
  ::setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_LT(used, 0.3) << "no spinning while no handle is left";
  clients.clear();
  EXPECT_EQ(LoadPage("127.0.0.3"), 200) << "handles back, the server answers again";
}

// Who a peer is to the limits: one machine's many addresses are one client.
TEST(ClientKey, AnIpv4AddressIsItselfAndAnIpv6OneItsNetwork) {
  const struct {
    const char* address;
    const char* key;
  } cases[] = {
      {"192.0.2.7", "192.0.2.7"},
      {"::ffff:192.0.2.7", "192.0.2.7"},             // IPv4 through an IPv6 socket
      {"::ffff:c000:207", "192.0.2.7"},              // the same, written in hexadecimal
      {"2001:db8:1:2:a:b:c:d", "2001:db8:1:2::/64"},  // a privacy address...
      {"2001:db8:1:2::9", "2001:db8:1:2::/64"},      // ...and another of the same machine's network
      {"2001:db8:1:3::9", "2001:db8:1:3::/64"},      // the next network is another client
      {"fe80::1%2", "fe80::/64"},
      {"::1", "::/64"},
      {"no address", "no address"},
  };
  for (const auto& c : cases) EXPECT_EQ(server::ClientKey(c.address), c.key) << c.address;
}
