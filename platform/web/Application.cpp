// The application in the browser: the page's loop, which runs the ticks at
// the desktop's pace on the display's frames, and the end of the program.
#include "EingabeDialog.h"
#include "FramePace.h"
#include "Grundfenster.h"
#include "Page.h"
#include "PageAddress.h"
#include "kernel/KernGraf.h"
#include "platform/Clock.h"
#include "languages/Translation.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"
#include "window/Sounds.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

namespace FensterGraf {

namespace {

// The folder the page's files are saved in before they are downloaded; the
// page of keys names it, and the browser puts them in its own.
constexpr const char* kFolder = "/Downloads";

// What screen readers say for the page's own buttons and signs.
struct PageLabel {
  const char* selector;
  const char* text;
};
constexpr PageLabel kPageLabels[] = {
    {"#keys", languages::N_("keys")},
    {"#hide-keys", languages::N_("hide the keys")},
    {"#show-keys", languages::N_("show the keys")},
    {"#fullscreen", languages::N_("full screen")},
    {"#recording", languages::N_("recording")},
    {"#text-page", languages::N_("the page, as text")},
};
// The page's words for a screen reader over the picture: what the program
// is and how the picture takes the keys.
constexpr PageLabel kPageTexts[] = {
    {"#about-text", languages::N_("A teaching animation of the contact-time method of measuring the distance to the Sun. "
                                  "The picture takes the program's keys while it has the focus: \"h\" lists them, "
                                  "\"u\" reads out the clock, and what changes in the picture is read out as it "
                                  "happens.")},
    {"#picture-title", languages::N_("The picture")},
};

// One frame of the display: the ticks that are due, then what they drew.
void Frame() {
  if (Halted || Grundfenster == nullptr) return;
  const bool resized = Grundfenster->FollowPageSize();
  RunDueTicks(emscripten_get_now(), resized, [] { Grundfenster->OnTimer(); });
  if (!Halted) Grundfenster->ShowChanges();
}

}  // namespace

// How long the line about the page's address stands: a few seconds, as
// the options file's line on the desktop.
constexpr int kAddressNoticeMilliseconds = 8000;

bool OpenApplication(int&, char**) {
  CtrlCCopies = true;  // the lesson ends with its tab, as any page
  korbalind_page_language(languages::Language().c_str());
  for (const PageLabel& label : kPageLabels) korbalind_page_label(label.selector, languages::Tr(label.text));
  for (const PageLabel& text : kPageTexts) korbalind_page_text(text.selector, languages::Tr(text.text));
  // What of the page's address could not be read is said now, in the
  // language chosen from it.
  const std::string unread = platform::UnreadAddressLine();
  if (!unread.empty()) {
    std::fprintf(stderr, "korbalind: %s\n", unread.c_str());
    korbalind_page_notice(unread.c_str(), -1, -1, kAddressNoticeMilliseconds);
  }
  ::mkdir(kFolder, 0777);
  return ::chdir(kFolder) == 0;
}

void CreateMainWindow() { Grundfenster = new TGrundfenster; }

void SayToScreenReader(const std::string& text) { korbalind_page_announce(text.c_str()); }

// The page's Web Audio plays the tone itself, and the tick and the chime
// from the samples made here, handed over once.
void PlaySounding(const Sounding& sounding) {
  static const std::vector<float> tick = TickSamples(), chime = ChimeSamples();
  korbalind_page_sound(sounding.toneHz, sounding.tick ? tick.data() : nullptr, sounding.tick ? static_cast<int>(tick.size()) : 0,
                       sounding.chime ? chime.data() : nullptr, sounding.chime ? static_cast<int>(chime.size()) : 0,
                       kSoundRate);
}

void ShowNotice(const std::string& text, int x, int y) {
  if (Grundfenster == nullptr) return;
  // Picture pixels to the page's CSS pixels.
  const double css = FensterGraf::ShownPixelScale() / emscripten_get_device_pixel_ratio();
  korbalind_page_notice(text.c_str(), x * css, y * css, FensterGraf::kNoticeMilliseconds);
}

// A page drawn smaller than this many CSS pixels a line is shown as text
// too: the least the page's own text has.
constexpr double kLeastReadableLinePixels = 18;

void ShowTextPageLines(const std::vector<std::string>& lines, int pixelHeight) {
  if (Grundfenster == nullptr) return;
  const double css = pixelHeight * FensterGraf::ShownPixelScale() / emscripten_get_device_pixel_ratio();
  if (css >= kLeastReadableLinePixels) return;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  korbalind_page_text_page(text.c_str());
}

void HideTextPageLines() { korbalind_page_text_page(""); }

bool MainWindowActive() { return Windowless || (Grundfenster != nullptr && korbalind_page_visible() != 0); }

int RunEventLoop() {
  if (Grundfenster == nullptr || Halted) return 0;
  // The first picture at once, while the page loads: it stands before the
  // page counts as loaded. Its tick runs here rather than in a frame, where
  // it would not be due until a tick's interval later.
  platform::BeginTick(emscripten_get_now());
  Grundfenster->OnTimer();
  if (Halted) return 0;
  Grundfenster->ShowChanges();
  // Then on every frame of the display; the program's stack is let go of,
  // so this returns only to the browser.
  emscripten_set_main_loop(Frame, 0, true);
  return 0;
}

void Halt() {
  if (Halted) return;
  Halted = true;
  emscripten_cancel_main_loop();
  // The page's loop never returns to the program's entry, so what happens
  // there when the loop ends happens here: a recording under way is put in
  // place, and offered for download.
  try {
    KernGraf::StopRecording();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", KernGraf::ProgramName.c_str(), error.what());
  }
  korbalind_page_ended(languages::Tr("The animation has ended. To start it again, reload the page."));
}

void CloseApplication() {
  delete Eingabe::EingabeDialog;
  Eingabe::EingabeDialog = nullptr;
  delete Grundfenster;
  Grundfenster = nullptr;
}

}  // namespace FensterGraf
