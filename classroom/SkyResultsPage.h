// SkyResultsPage - the results of a class on a real transit on the
// projector: the Sun's distance in km from all the class's timings with
// its 95 % range, r0 and the astronomical unit; each report with how far
// it stands from the model's contact at its place; and the map of the
// Earth with every place, coloured by how many contacts it has timed, the
// Sun overhead and the line between day and night at the moment shown.
#pragma once

#include "SkyClass.h"

#include <string>

namespace classroom {

// The page; with `picking` (a class the program serves) the teacher's keys,
// and `picked` (-1: none) the row marked.  `momentTt` is the moment the
// map shows, a TT Julian date.
void DrawSkyResultsPage(const SkyResults& results, double momentTt, bool picking = false, int picked = -1,
                        const std::vector<std::string>& waiting = {});
// Every report as CSV, one line each: what "s" saves beside the page.
std::string SkyResultsCsv(const SkyResults& results);

}  // namespace classroom
