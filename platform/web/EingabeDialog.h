// TEingabeDialog in the browser: the browser's own prompt, asking for the
// line with the text that stands selected in its field.
#pragma once

#include "platform/Translation.h"

#include <string>

class TEingabeDialog {
 public:
  std::string text = platform::Tr("Eingabestring");  // the answer last given
};
