#include "Grundfenster.h"

#include "Page.h"
#include "WebKeys.h"
#include "kernel/KernGraf.h"
#include "languages/Translation.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

// How long the text alternative stands before it is brought up to date.
constexpr double kDescribeEvery = 1000;

// How many page pixels across one picture pixel takes.
int PixelScale() { return FensterGraf::ShownPixelScale(); }

// How long an error stands over the picture.
constexpr int kErrorNoticeMilliseconds = 12000;

unsigned ModifiersOf(const EmscriptenKeyboardEvent& event) {
  unsigned bits = FensterGraf::NoModifier;
  if (event.shiftKey) bits |= FensterGraf::Shift;
  if (event.ctrlKey) bits |= FensterGraf::Ctrl;
  if (event.altKey) bits |= FensterGraf::Alt;
  return bits;
}

// Keys whose browser meaning a teacher needs: reloading, full screen, the
// developer tools.  The program gets them too, but does not keep them.
bool BrowserKeepsKey(const std::string& key) { return key == "F5" || key == "F11" || key == "F12"; }

// Keys the program leaves to the browser altogether: Tab moves the focus
// on, out of the picture, as on any page.
bool BrowserTakesKey(const std::string& key) { return key == "Tab"; }

using FensterGraf::Size;

// The picture's size for a page of `size`: whole pixels of the enlargement.
Size PictureSize(Size size) { return {std::max(size.width / PixelScale(), 1), std::max(size.height / PixelScale(), 1)}; }

}  // namespace

Size FensterGraf::PageSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(KORBALIND_CANVAS, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  return {std::max(static_cast<int>(std::lround(cssWidth * ratio)), 1),
          std::max(static_cast<int>(std::lround(cssHeight * ratio)), 1)};
}

TGrundfenster::TGrundfenster() : TGrundfenster(PictureSize(FensterGraf::PageSize())) {}

TGrundfenster::TGrundfenster(Size picture) : canvas_(picture.width, picture.height) {
  FensterGraf::AttachCanvas(canvas_, picture.width, picture.height);
  FollowPageSize();  // the canvas on the page and the surface take the page's size
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
  emscripten_set_mousedown_callback(KORBALIND_CANVAS, this, true, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
  emscripten_set_window_title(KernGraf::ProgramName.c_str());
  // A tab about to be closed or reloaded with a recording under way: the
  // recording is finished and downloaded at once, and the browser asks
  // whether to leave, which holds the page while the download is taken.
  // Staying, the lesson goes on.
  emscripten_set_beforeunload_callback(this, OnLeaving);
  // The page gone (also where browsers ask nothing, as on phones): the
  // program ends as closing the window ends it on the desktop.
  korbalind_page_on_hide([] { FensterGraf::Halt(); });
  for (const FensterGraf::KeyButton& button : FensterGraf::KeyButtons) {
    korbalind_page_key_button(FensterGraf::DomKeyOfCode(button.code).c_str(), button.text.c_str(), button.label.c_str(),
                              button.corner ? 1 : 0);
  }
}

TGrundfenster::~TGrundfenster() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_beforeunload_callback(nullptr, nullptr);
  emscripten_set_mousedown_callback(KORBALIND_CANVAS, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  if (KernGraf::DrawCanvas == &canvas_) KernGraf::DrawCanvas = nullptr;
}

void TGrundfenster::OnTimer() {
  if (FensterGraf::Halted) return;
  const std::string wanted = FensterGraf::WindowTitle();
  if (wanted != title_) {
    title_ = wanted;
    emscripten_set_window_title(title_.c_str());
  }
  const std::string error = FensterGraf::RunStepHook();
  if (!error.empty()) ReportError(error);
}

bool TGrundfenster::FollowPageSize() {
  const Size page = FensterGraf::PageSize();
  const auto [width, height] = page;
  if (width == surface_.width() && height == surface_.height()) return false;
  const int n = PixelScale();
  KernGraf::ScreenWidth = PictureSize(page).width;
  KernGraf::ScreenHeight = PictureSize(page).height;
  canvas_.ensureSize(KernGraf::ScreenWidth, KernGraf::ScreenHeight);
  canvas_.setClientSize(width / n, height / n);
  emscripten_set_canvas_element_size(KORBALIND_CANVAS, width, height);
  ResizeSurface(width, height);
  return true;
}

void TGrundfenster::ResizeSurface(int width, int height) {
  pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  surface_.Attach(pixels_.data(), width, height, canvas_);
  // Setting the canvas's size cleared it: all of it is put on again.
  korbalind_page_show(pixels_.data(), width, height, 0, 0, width, height);
}

void TGrundfenster::ShowChanges() {
  for (const canvas::Rect& shown : surface_.CopyChanges(canvas_)) {
    korbalind_page_show(pixels_.data(), surface_.width(), surface_.height(), shown.x, shown.y, shown.width, shown.height);
  }
  if (sign_.Changed()) korbalind_page_recording(sign_.Shown() ? 1 : 0);
  ShowSwitches();
  Describe();
}

void TGrundfenster::ShowSwitches() {
  const std::vector<FensterGraf::KeyButton>& buttons = FensterGraf::KeyButtons;
  switches_.resize(buttons.size(), -1);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].pressed == nullptr) continue;
    const int on = buttons[i].pressed() ? 1 : 0;
    if (on == switches_[i]) continue;
    switches_[i] = on;
    korbalind_page_key_pressed(FensterGraf::DomKeyOfCode(buttons[i].code).c_str(), on);
  }
}

void TGrundfenster::Describe() {
  const double now = emscripten_get_now();
  if (describedAt_ >= 0 && now - describedAt_ < kDescribeEvery) return;
  describedAt_ = now;
  korbalind_page_describe(KernGraf::DescribeHook().c_str());
}

void TGrundfenster::ReportError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", KernGraf::ProgramName.c_str(), message.c_str());
  korbalind_page_notice(message.c_str(), -1, -1, kErrorNoticeMilliseconds);
}

const char* TGrundfenster::OnLeaving(int, const void*, void*) {
  if (!KernGraf::Recording()) return nullptr;
  try {
    KernGraf::StopRecording();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", KernGraf::ProgramName.c_str(), error.what());
  }
  // Any text that is not empty asks; browsers show their own words.
  return KernGraf::ProgramName.c_str();
}

EM_BOOL TGrundfenster::OnKey(int, const EmscriptenKeyboardEvent* event, void* window) {
  return static_cast<TGrundfenster*>(window)->Key(*event) ? EM_TRUE : EM_FALSE;
}

bool TGrundfenster::Key(const EmscriptenKeyboardEvent& event) {
  if (FensterGraf::Halted) return false;
  if (korbalind_page_typing() != 0) return false;  // a control of the page's own has the keys
  const std::string name = event.key;
  if (BrowserTakesKey(name)) return false;
  const unsigned modifiers = ModifiersOf(event);
  // The browser's shortcuts stay the browser's.  Ctrl+C copies, as in any
  // page: the page of contacts its table, for a spreadsheet; elsewhere
  // nothing.  The lesson ends as any page does, with its tab.
  const FensterGraf::Key key = FensterGraf::KeyFromDom(name);
  if (key == FensterGraf::Key::C && modifiers == FensterGraf::Ctrl && !event.metaKey) {
    const std::string copied = KernGraf::CopyHook();
    if (copied.empty()) return false;
    korbalind_page_copy(copied.c_str());
    return true;
  }
  if (event.metaKey || (modifiers & FensterGraf::Ctrl) != 0) return false;
  if (FensterGraf::IgnoresKey(event.repeat)) return true;
  FensterGraf::OnKeyDown(key, modifiers);
  if (FensterGraf::Halted) return true;
  int character = FensterGraf::CharacterFromDom(name, modifiers, event.metaKey);
  if (character >= 0) FensterGraf::OnKeyPressed(character);
  ShowChanges();
  return !BrowserKeepsKey(name);
}

EM_BOOL TGrundfenster::OnMouse(int type, const EmscriptenMouseEvent* event, void* window) {
  static_cast<TGrundfenster*>(window)->Mouse(type == EMSCRIPTEN_EVENT_MOUSEUP, event->button, event->targetY);
  return EM_FALSE;  // the page's buttons take their clicks as ever
}

void TGrundfenster::Mouse(bool released, int button, double y) {
  // As on the desktop: a press over the picture's image component counts
  // when the button comes up, a press below it at once.
  const double row = y * emscripten_get_device_pixel_ratio() / PixelScale();
  const bool counts = released ? clicks_.Release(button) : clicks_.Press(row < FensterGraf::kImageRows, button);
  if (!counts || FensterGraf::Halted) return;
  // A tap takes a page away; on the animation it is a step, as the step
  // keys are, for a tablet that has no keys.
  if (FensterGraf::TextPageShown) FensterGraf::OnMouseDown();
  else FensterGraf::OnKeyDown(FensterGraf::Key::Up, 0);
  ShowChanges();
}
