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
struct JoinInfo {
  std::vector<std::string> addresses;  // "http://192.168.1.20:8765/", one for each network
  std::string code;
  int joined = 0;
  bool locked = false;    // no new students
  bool released = false;  // the model's times are on the devices
  std::string takenUp;    // what a class taken up from its file holds, in a line; empty for a new class
  bool sky = false;       // a class on a real transit: its devices time contacts on the Sun's disc
};

// The page to join: addresses, QR code, code and count.
void DrawJoinPage(const JoinInfo& info);
// The results page of the records' reports; with `picking` (a class the
// program serves) the teacher's keys for removing, and `picked`, the row
// picked, marked (-1: none), with the table shown round it.
void DrawResultsPage(const Results& results, bool picking = false, int picked = -1);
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
