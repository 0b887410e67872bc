// File test, the millisecond wait, picture saving and the kernel's start-up
// call.
#include "KernGraf.h"

#include "platform/Clock.h"
#include "platform/FileAccess.h"
#include "platform/SavedFile.h"
#include "languages/Translation.h"
#include "window/FensterGraf.h"

namespace KernGraf {

bool FileExists(const std::string& Name) { return platform::CanOpenForReading(Name); }

bool NameTaken(const std::string& Name) { return platform::NameTaken(Name); }

void Delay(int Milliseconds) { platform::WaitMilliseconds(Milliseconds); }

long long Milliseconds() { return platform::MonotonicMilliseconds(); }

void SaveTextFile(const std::string& FileName, const std::string& Text) {
  platform::WriteFileAtomically(FileName, Text, languages::N_("file"));
}

void SavePicture(const std::string& FileName, int Left, int Top, int Right, int Bottom) {
  FensterGraf::SavePicture(FileName, Left, Top, Right, Bottom);
}

void InitGraphics(bool ShowPage, bool ShowImage, const std::string& FontName, int FontSize, int Bold) {
  SetFont(FontName, FontSize, Bold);
  ClearScreen();
  if (ShowPage) FensterGraf::ShowTextFile(FensterGraf::DefaultTextFile, 10);
  if (ShowImage) FensterGraf::ShowPicture(FensterGraf::DefaultPictureFile, 0, 0);
}

}  // namespace KernGraf
