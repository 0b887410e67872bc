// Eingabe's state and its start-up and shut-down; the dialog itself is the
// window system backend's.
#include "Eingabe.h"

namespace Eingabe {

TEingabeDialog* EingabeDialog = nullptr;

void StartUp() {}

void ShutDown() {}

}  // namespace Eingabe
