// The window as a program on the kernel sees it: whether it is active and
// started, and its text pages.  The window module keeps these; a program
// reaches them here, as it reaches everything else of the platform.
#include "KernGraf.h"

#include "window/FensterGraf.h"
#include "window/Sounds.h"

namespace KernGraf {

bool WindowActive() { return FensterGraf::MainWindowActive(); }

bool Started() { return FensterGraf::Started; }

void MarkStarted() { FensterGraf::Started = true; }

bool CtrlCCopies() { return FensterGraf::CtrlCCopies; }

bool TextPageShown() { return FensterGraf::TextPageShown; }

void DismissTextPage() { FensterGraf::DismissTextPage(); }

void ShowTextLines(const std::vector<std::string>& Lines, int FontSize) { FensterGraf::ShowTextLines(Lines, FontSize); }

void ShowNotice(const std::string& Text, int X, int Y) { FensterGraf::ShowNotice(Text, X, Y); }

void Announce(const std::string& Text) { FensterGraf::Announce(Text); }

void Sound(double ToneHz, bool Tick, bool Chime) { FensterGraf::Sound({ToneHz, Tick, Chime}); }

}  // namespace KernGraf
