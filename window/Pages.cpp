// Pictures and text pages: saving and showing BMP files, and a text file
// shown as a full page of lines.
#include "FensterGraf.h"

#include "kernel/KernGraf.h"
#include "canvas/Canvas.h"
#include "platform/FileAccess.h"
#include "platform/FontFaces.h"
#include "platform/PictureFile.h"
#include "languages/Translation.h"

#include <stdexcept>
#include <vector>

namespace FensterGraf {

namespace {

// A text page shows a few screens of lines at most; a larger file is cut.
constexpr std::size_t kMaxTextPageBytes = 4u << 20;

// The lines of a text, each ended by CR LF, LF or the end of the text.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    lines.push_back(text.substr(start, end - start));
    start = next;
  }
  return lines;
}

}  // namespace

void SetFontSize(int Size) {
  using namespace KernGraf;
  if (DrawCanvas == nullptr) return;
  DrawCanvas->font.pixelHeight = platform::PointsToPixels(Size);
  const canvas::TextSize t = DrawCanvas->textExtent("T");
  CharHeight = t.height;
  CharWidth = t.width;
}

void SavePicture(const std::string& FileName, int Left, int Top, int Right, int Bottom) {
  if (KernGraf::DrawCanvas == nullptr) {
    throw std::runtime_error(
        languages::Fill(languages::Tr("Cannot create picture file \"%s\": no drawing surface"), {FileName}));
  }
  const canvas::Image picture = KernGraf::DrawCanvas->copyRect(Left, Top, Right, Bottom);
  platform::SaveBmp(FileName, picture, !KernGraf::ColorMode);
}

void ShowPicture(const std::string& FileName, int X, int Y) {
  using namespace KernGraf;
  if (!FileExists(FileName) || DrawCanvas == nullptr) return;
  const canvas::Image picture = platform::LoadBmp(FileName);
  if (FileName == DefaultPictureFile) {
    X = (MaxX() - picture.width()) / 2;
    Y = (MaxY() - picture.height()) / 2;
  }
  DrawCanvas->drawImage(X, Y, picture);
}

void ShowTextFile(const std::string& FileName, int FontSize) {
  using namespace KernGraf;
  if (!FileExists(FileName) || DrawCanvas == nullptr) return;
  std::string contents;
  if (!platform::ReadFilePrefix(FileName, kMaxTextPageBytes, contents)) {
    throw std::runtime_error(languages::Fill(languages::Tr("Cannot open text file \"%s\""), {FileName}));
  }
  ShowTextLines(SplitLines(contents), FontSize);
}

void ShowTextLines(const std::vector<std::string>& Lines, int FontSize) {
  using namespace KernGraf;
  if (DrawCanvas == nullptr) return;
  const int savedPixelHeight = DrawCanvas->font.pixelHeight;
  SetFill(255, ColorWhite, ColorWhite);
  FillBar(0, 0, MaxX() + 1, MaxY() + 1);  // the whole client area, its last column and row too
  const std::string savedFace = DrawCanvas->font.face;
  DrawCanvas->font.face = "Courier";
  SetTextAlign(0, 0);
  SetFontSize(FontSize);
  WriteTextLine("");
  for (const std::string& line : Lines) WriteTextLine(line);
  ShowTextPageLines(Lines, CharHeight);
  // Face and size go back; CharWidth and CharHeight keep the page font's.
  DrawCanvas->font.face = savedFace;
  DrawCanvas->font.pixelHeight = savedPixelHeight;
  TextPageShown = true;
}

}  // namespace FensterGraf
