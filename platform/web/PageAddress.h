// The page's address as the program's command line.  A teacher sets up a
// lesson by a link: korbalind.html?view=synodic&shadow=off&scale=2.
//   view=synodic|sidereal  earth=large|small  shadow=on|off
//   time=forwards|backwards                   (the options file's four)
//   scale=1..4                                (as --scale)
//   lang=CODE                                 (as --lang)
// The four settings become an options file of the page's own; when any of
// them, or any other part, cannot be read, the four stay at their defaults
// and one line says so.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct PageAddress {
  std::vector<std::string> options;  // "--scale", "2", "--lang", "de"
  std::string optionsFile;           // the four settings as an options file's lines; empty when none is given
  std::vector<std::string> unread;   // each part that cannot be read, "name=value" as it stands
};

// Reads the address's query ("?view=synodic&scale=2", the "?" optional).
PageAddress ReadPageAddress(const std::string& query);

// The line that names the parts that cannot be read; empty when there are none.
std::string UnreadLine(const std::vector<std::string>& unread);

// The program's command line for the page whose query is `query`: its
// options, and the options file, written first, when settings were given.
// What cannot be read is kept for UnreadAddressLine.
std::vector<std::string> PageCommandLine(const std::string& query);
// The line for what PageCommandLine could not read, in the language chosen
// since; empty when it read everything.
std::string UnreadAddressLine();

}  // namespace platform
