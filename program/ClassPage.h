// A student's page in a class (the browser's build): it joins through the
// server it came from, or takes its place from its address.
#pragma once

namespace program {

// Gives the page's class elements their words, takes a place from the
// address, and asks the server the page came from for a class.
void OfferClass();

}  // namespace program
