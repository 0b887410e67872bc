// TEingabeDialog in the browser: the browser's own prompt, which asks for
// the line with the text given last standing in its field.
#pragma once

#include "languages/Translation.h"

#include <string>

class TEingabeDialog {
 public:
  std::string text = languages::Tr("Eingabestring");  // the answer last given, proposed next time
};
