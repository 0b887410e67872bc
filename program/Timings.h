// --timings FILE: contacts timed in the field, read from a file and
// reduced to the Sun's distance in km, printed without a display.
#pragma once

#include <string>

namespace program {

// Prints each row's reading (taken, or refused with its reason and the
// row's number), the Sun's distance with its 95 % range from all the
// timings, and Delisle's and Halley's results for each pair of places that
// allows them.  0 when the file was read (a row refused or not), 2 when it
// cannot be read as a file of timings (the one line on standard error).
int PrintTimings(const std::string& file, const std::string& program);

}  // namespace program
