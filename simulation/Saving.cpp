// "s": the picture on the screen as the next numbered BMP file, and with the
// page of contacts its numbers beside it as CSV; and the numbering that
// never replaces an earlier lesson's file.
#include "Simulation.h"

#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "languages/Translation.h"

#include <cstdio>

namespace Simulation {

// Both files are written under the next number free for them, or neither;
// then their names stand for a moment on the window, below the status
// lines, in no picture.
void SaveNextPicture() {
  const bool withCsv = State.ContactTableShown || State.ResultsShown;
  const auto name = [](const char* extension) {
    return PictureFileName(State.PictureBaseName, State.PictureCounter, extension);
  };
  State.PictureCounter = FreePictureNumber(State.PictureCounter);
  ModulGraf::SavePicture(name("bmp"), 0, 0, KernGraf::MaxX(), KernGraf::MaxY());
  if (withCsv) {
    try {
      KernGraf::SaveTextFile(name("csv"), State.ResultsShown ? Class.resultsCsv() : ContactsCsv());
    } catch (...) {
      std::remove(name("bmp").c_str());
      throw;
    }
  }
  // Over the animation below the status lines; over the page of contacts
  // in its bottom row, which it leaves free.
  const std::string saved = withCsv ? name("bmp") + ", " + name("csv") : name("bmp");
  const int y = withCsv ? KernGraf::MaxY() + 1 - 2 * KernGraf::CharHeight
                        : (kStatusRow + static_cast<int>(State.StatusOnScreen.size())) * KernGraf::CharHeight;
  KernGraf::ShowNotice(languages::Fill(languages::Tr("saved: %s"), {saved}), KernGraf::CharWidth, y);
}

int FreePictureNumber(int after) {
  // A number counts as taken when either name stands: a picture never lands
  // beside an earlier lesson's numbers, nor its numbers beside its picture.
  int count = after + 1;
  while (KernGraf::NameTaken(PictureFileName(State.PictureBaseName, count, "bmp")) ||
         KernGraf::NameTaken(PictureFileName(State.PictureBaseName, count, "csv"))) {
    ++count;
  }
  return count;
}

std::string PictureFileName(const std::string& base, int count, const char* extension) {
  // Two digits with a leading zero; from the hundredth picture on, all digits.
  std::string number = std::to_string(count);
  if (number.size() < 2) number.insert(0, 2 - number.size(), '0');
  return base + number + "." + extension;
}

}  // namespace Simulation
