// End-to-end test support for the class server: requests through
// loopback, the class file's header, the projector's keys to its results
// page, the fits its class file gives, and the rows of a results CSV.
#pragma once

#include "XSession.h"

#include "classroom/ClassFile.h"
#include "classroom/Results.h"

#include <utility>  // Boost 1.74's headers need it in C++20

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace class_check {

using namespace std::chrono_literals;
namespace http = boost::beast::http;

struct Reply {
  int status = 0;
  std::string body;
};

// One request to the class server through loopback; status 0 when nothing
// answers.
// `from` is the loopback address the request comes from: a device of its
// own.
inline Reply Ask(int port, http::verb method, const std::string& target, const std::string& body = {},
                 const std::string& from = "127.0.0.1") {
  try {
    boost::asio::io_context context;
    boost::asio::ip::tcp::socket socket(context);
    socket.open(boost::asio::ip::tcp::v4());
    socket.bind({boost::asio::ip::make_address(from), 0});
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    http::request<http::string_body> request{method, target, 11};
    request.set(http::field::host, "127.0.0.1");
    request.body() = body;
    request.prepare_payload();
    http::write(socket, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return {static_cast<int>(response.result_int()), response.body()};
  } catch (const std::exception&) {
    return {};
  }
}

inline Reply Post(int port, const std::string& target, const std::string& body, const std::string& from = "127.0.0.1") {
  return Ask(port, http::verb::post, target, body, from);
}

// Waits, a bounded while, until the server answers.
inline bool WaitForServer(int port) {
  for (int i = 0; i < 100; ++i) {
    if (Ask(port, http::verb::get, "/class").status == 200) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

inline std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A field of the class file's header.
inline std::string Header(const std::string& file, const std::string& name) {
  const std::size_t at = file.find("\n" + name + "\t");
  if (at == std::string::npos) return {};
  const std::size_t start = at + name.size() + 2;
  return file.substr(start, file.find('\n', start) - start);
}

inline std::string Member(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("\"" + name + "\":");
  if (at == std::string::npos) return {};
  std::size_t start = at + name.size() + 3;
  if (json[start] == '"') ++start;
  return json.substr(start, json.find_first_of(",}\"", start) - start);
}

// Waits, a bounded while, until the screen stands still: a page is shown.
inline bool WaitForPage(e2e::XServer& x) {
  for (int i = 0; i < 20; ++i)
    if (!x.changesWithin(400ms)) return true;
  return false;
}

// What a QR code on the screen says, read by a real decoder. A slow start
// (a sanitizer's build, a busy machine) may leave the window blank for a
// while after it first stands still, so the screen is read again, a
// bounded number of times, until the decoder finds a code.
inline std::string QrCodeOnScreen(e2e::XServer& x, const std::string& folder) {
  const std::string picture = folder + "/join.png";
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(500ms);
    x.screenshot().save(QString::fromStdString(picture));
    e2e::Process decoder({"zbarimg", "--raw", "-q", picture}, {});
    decoder.waitExit(20s);
    std::string text = decoder.standardOutput();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) return text;
  }
  return {};
}

// From the page to join, which a class starts with, to the results page,
// saved with "s".
inline void SaveResultsPage(e2e::XServer& x, const std::string& screenshot) {
  ASSERT_TRUE(WaitForPage(x)) << "the page to join";
  x.keys({"space"});
  std::this_thread::sleep_for(300ms);
  x.keys({"k"});
  ASSERT_TRUE(WaitForPage(x)) << "the results page";
  x.screenshot().save(QString::fromStdString(screenshot));
  x.keys({"s"});
}

// A port of its own for each run, out of the way of the system's.
inline int TestPort() { return 20000 + static_cast<int>(getpid() % 20000); }

// The results of the class file in `folder`: what the projector's page
// shows, worked out as the projector does from what the server kept.
inline classroom::Results ResultsOfClass(const std::string& folder) {
  classroom::ClassRecord record;
  classroom::ReadClassFile(FileText(folder + "/korbalind-class.tsv"), record);
  return classroom::WorkOut({record});
}

// A file the program saves whole (a CSV beside its picture), once it
// stands, for at most 15 s: the picture comes first, the CSV after it.
inline std::string SavedText(const std::string& path) {
  for (int i = 0; i < 150 && !std::filesystem::exists(path); ++i) std::this_thread::sleep_for(100ms);
  return FileText(path);
}

// A results CSV as a spreadsheet takes it: UTF-8 by its byte-order mark,
// and one table, a line for each report.
inline void ExpectOneTable(const std::string& csv) {
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBFname,", 0), 0u) << csv.substr(0, 40);
  EXPECT_EQ(csv.find("\n\n"), std::string::npos) << csv;
}

// One report's row of a results CSV (the fits' rows, unquoted, are
// passed over): its place, its line and whether it is marked far off its
// line.
struct CsvRow {
  int place = 0;
  std::string line;
  bool farOff = false;
};

inline std::vector<CsvRow> CsvRows(const std::string& csv) {
  std::vector<CsvRow> result;
  std::istringstream rows(csv);
  for (std::string row; std::getline(rows, row) && !row.empty();) {
    const std::size_t afterName = row.find("\",");
    if (afterName == std::string::npos) continue;
    std::istringstream fields(row.substr(afterName + 2));
    std::string place, line, skipped, farOff;
    std::getline(fields, place, ',');
    std::getline(fields, line, ',');
    for (int i = 0; i < 2; ++i) std::getline(fields, skipped, ',');
    std::getline(fields, farOff, ',');
    result.push_back({std::stoi(place), line, farOff == "yes"});
  }
  return result;
}

}  // namespace class_check
