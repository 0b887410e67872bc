// What the main window does on every window system: taking its surface,
// its title, and one tick of the user program.
#include "FensterGraf.h"

#include "kernel/KernGraf.h"
#include "canvas/Canvas.h"
#include "languages/Translation.h"

#include <algorithm>
#include <exception>

namespace FensterGraf {

void AttachCanvas(canvas::Canvas& canvas, int screenWidth, int screenHeight) {
  using namespace KernGraf;
  ScreenWidth = screenWidth;
  ScreenHeight = screenHeight;
  DrawCanvas = &canvas;
  canvas.font = {"System", 13, false};  // the window's font: 13-pixel characters
  const canvas::TextSize t = canvas.textExtent("T");
  CharHeight = t.height;
  CharWidth = t.width;
  TextCursorX = CharWidth;
  TextCursorY = CharHeight;
  LoadNamedColors();
}

std::string WindowTitle() {
  std::string title = KernGraf::ProgramName;
  if (!KernGraf::StatusText.empty()) title += ": " + KernGraf::StatusText;
  return title;
}

std::string RunStepHook() {
  if (Halted) return {};
  try {
    KernGraf::StepHook();
    KernGraf::RecordTick();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return languages::Tr("Unknown error");
  }
  return {};
}

int ShownPixelScale() { return std::clamp(PixelScale, 1, kMaxPixelScale); }

canvas::Rect RecordingSignArea(int windowWidth) {
  constexpr int kDiameter = 18, kMargin = 6;
  return {windowWidth - kMargin - kDiameter, kMargin, kDiameter, kDiameter};
}

}  // namespace FensterGraf
