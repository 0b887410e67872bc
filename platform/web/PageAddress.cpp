#include "PageAddress.h"

#include "window/FensterGraf.h"
#include "platform/Process.h"
#include "languages/Translation.h"

#include <array>
#include <cstdio>

namespace platform {
using languages::Fill;
using languages::KnowsLanguage;
using languages::Tr;


namespace {

// One of the options file's four settings: its name in the address, the
// words for the options file's "j" (or "+") and "n" (or "-"), and what the
// file holds when the address does not name it.
struct Setting {
  const char* name;
  const char* yes;
  const char* no;
  char yesMark;
  char noMark;
  bool byDefault;
};

constexpr std::array<Setting, 4> kSettings = {{
    {"view", "synodic", "sidereal", 'j', 'n', false},
    {"earth", "large", "small", 'j', 'n', false},
    {"shadow", "on", "off", 'j', 'n', true},
    {"time", "forwards", "backwards", '+', '-', true},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A part of a query as it was meant: "+" a blank, "%xx" its byte.
std::string Decoded(const std::string& part) {
  std::string text;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const bool escaped = part[i] == '%' && i + 2 < part.size();
    const int high = escaped ? HexDigit(part[i + 1]) : -1;
    const int low = escaped ? HexDigit(part[i + 2]) : -1;
    if (high >= 0 && low >= 0) {
      text.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      text.push_back(part[i] == '+' ? ' ' : part[i]);
    }
  }
  return text;
}

bool IsScale(const std::string& value) {
  return value.size() == 1 && value[0] >= '1' && value[0] < static_cast<char>('1' + FensterGraf::kMaxPixelScale);
}

std::vector<std::string> g_unread;  // what PageCommandLine could not read

}  // namespace

PageAddress ReadPageAddress(const std::string& query) {
  PageAddress address;
  std::array<int, kSettings.size()> chosen;  // -1: not named; else 1 (yes) or 0
  chosen.fill(-1);
  bool settingUnread = false;
  std::size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
  while (start < query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string part = Decoded(query.substr(start, end - start));
    start = end + 1;
    if (part.empty()) continue;
    const std::size_t equals = part.find('=');
    const std::string name = part.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : part.substr(equals + 1);
    bool read = false;
    if (name == "scale" && IsScale(value)) {
      address.options.insert(address.options.end(), {"--scale", value});
      read = true;
    } else if (name == "lang" && KnowsLanguage(value)) {
      address.options.insert(address.options.end(), {"--lang", value});
      read = true;
    }
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
      if (name != kSettings[i].name) continue;
      if (value == kSettings[i].yes || value == kSettings[i].no) {
        chosen[i] = value == kSettings[i].yes ? 1 : 0;
        read = true;
      } else {
        settingUnread = true;
      }
    }
    if (!read) address.unread.push_back(part);
  }
  bool anyChosen = false;
  for (const int c : chosen) anyChosen = anyChosen || c >= 0;
  if (!anyChosen || settingUnread || !address.unread.empty()) return address;
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    const bool yes = chosen[i] < 0 ? kSettings[i].byDefault : chosen[i] == 1;
    address.optionsFile += yes ? kSettings[i].yesMark : kSettings[i].noMark;
    address.optionsFile += '\n';
  }
  return address;
}

std::string UnreadLine(const std::vector<std::string>& unread) {
  if (unread.empty()) return {};
  std::string parts;
  for (const std::string& part : unread) parts += (parts.empty() ? "\"" : ", \"") + part + "\"";
  return Fill(Tr("The page's address: %s cannot be read; the view, the Earth, the shadow and the time stay as they are at the start."),
              {parts});
}

std::vector<std::string> PageCommandLine(const std::string& query) {
  const PageAddress address = ReadPageAddress(query);
  g_unread = address.unread;
  std::vector<std::string> line = address.options;
  if (!address.optionsFile.empty()) {
    // The file is named by the address, so that the line saying what the
    // options are says where they came from.
    std::string name = "/" + std::string(query.starts_with('?') ? "" : "?");
    for (const char c : query) name += c == '/' ? std::string("%2F") : std::string(1, c);
    if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
      std::fputs(address.optionsFile.c_str(), file);
      std::fclose(file);
    }
    line.push_back(name);
  }
  return line;
}

std::string UnreadAddressLine() { return UnreadLine(g_unread); }

std::vector<std::string> BackendCommandLine(int argc, char** argv) {
  // The page hands its address's query over as the one argument.
  std::vector<std::string> line{argc > 0 ? argv[0] : "korbalind"};
  const std::vector<std::string> options = PageCommandLine(argc > 1 ? argv[1] : "");
  line.insert(line.end(), options.begin(), options.end());
  return line;
}

}  // namespace platform
