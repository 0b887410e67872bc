// Where the students of a class on a real transit stand: each device an
// observer at a real place, where the Sun is up at the contacts it is to
// time, the places spread so that their contacts differ the most.
#pragma once

#include "sky/FieldReduction.h"
#include "sky/Places.h"
#include "sky/Transits.h"

#include <vector>

namespace Sky {

// The contacts a place can time of a transit (its passage from the Earth's
// centre): those it sees with the Sun above its horizon, in TT, as
// TimedPlaceOf gives them, the others none.
std::array<std::optional<double>, 4> ContactsSeenAt(const Ephemeris& ephemeris, const Place& place, const Passage& transit);

// The built-in places that see both inner contacts with the Sun up,
// ordered so that any first few of them are spread far: each next one the
// place whose contacts II and III move with the Sun's distance the most
// unlike every one before (the farthest in what the reduction measures),
// the first the one farthest from their mean.  At most `most`.
std::vector<Place> PlacesForAClass(const Ephemeris& ephemeris, const Passage& transit, ContactModels& models,
                                   std::size_t most);

}  // namespace Sky
