// ProjectorPages - the class's pages on the projector, drawn through the
// kernel: how to join (the addresses in large type, a QR code of the first,
// the class code and how many joined), and the results (the reports, the
// Sun's distance each line gives, and a plot of each line's times against
// the distances across it).
#pragma once

#include "Results.h"

#include <string>
#include <vector>

namespace classroom {

// What the pages show: set by the program before the pages are first shown,
// and read under the class's lock by the program's own hooks.
// A student as the page to join lists them: the name, the place, what
// they have timed ("in out", "I II"; empty: nothing yet), and whether the
// teacher removed them.
struct ListedStudent {
  std::string name;
  int place = 0;
  std::string timed;
  bool removed = false;
};

struct JoinInfo {
  std::vector<std::string> addresses;  // "http://192.168.1.20:8765/", one for each network
  std::string code;
  std::string key;  // the class's key, which the QR code carries to the page
  int joined = 0;
  bool locked = false;    // no new students
  bool released = false;  // the model's times are on the devices
  std::string takenUp;    // what a class taken up from its file holds, in a line; empty for a new class
  bool sky = false;       // a class on a real transit: its devices time contacts on the Sun's disc
  std::vector<ListedStudent> students;  // as they came, the removed ones among them
  int picked = -1;        // the student the teacher picked (-1: none)
  int heldBackJoins = 0;  // joins held back, coming fast from one address
  std::string heldBackFrom;
  bool codeWornOut = false;  // wrong codes have worn out the typed code for now
  bool lettingIn = false;    // the closed class takes one more student
};

// The address the QR code carries: the page's address with the class's
// key, which the page takes from it and sends in the code's place.
std::string AddressWithKey(const std::string& address, const std::string& key);

// The page to join: addresses, QR code, code and count.
void DrawJoinPage(const JoinInfo& info);
// The results page of the records' reports; with `picking` (a class the
// program serves) the teacher's keys for removing, and `picked`, the row
// picked, marked (-1: none), with the table shown round it; `waiting`, the
// students who have not reported yet, named, so that the teacher waits for
// them before releasing the model's times.
void DrawResultsPage(const Results& results, bool picking = false, int picked = -1,
                     const std::vector<std::string>& waiting = {});
// The line that names them: as many names as fit `columns`, and how many
// in all; empty when there are none.
std::string WaitingLine(const std::vector<std::string>& waiting, std::size_t columns);
// The table of reports of a results page from `y` (the row above it) on:
// its heading, as many rows as the screen holds round the row `picked`
// (-1: none), marked, each student's name and the row's numbers apart (a
// name written right to left takes none of the columns into its own
// direction), how many there are where not all stand, and with `picking`
// the teacher's keys.  The row below it.
int DrawReportTable(const std::string& heading, const std::vector<std::string>& names,
                    const std::vector<std::string>& numbers, bool picking, int picked, int y, int rowHeight);
// Every report as CSV, one line each, with the fits below: what "s" saves
// beside the results page.
std::string ResultsCsv(const Results& results);

}  // namespace classroom
