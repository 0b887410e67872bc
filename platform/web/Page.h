// What the web page does for the backend, in JavaScript (page.js): the
// canvas's pixels, downloads, the page's lines and what the browser knows.
// Everything else of the page the backend reaches through Emscripten's
// html5.h.
#pragma once

// The canvas the picture is shown on, as a selector.
#define KORBALIND_CANVAS "#korbalind"

extern "C" {

// Puts the part (x, y, width, height) of `pixels`, an RGBA picture of
// surfaceWidth x surfaceHeight, on the canvas at the same place.
void korbalind_page_show(const void* pixels, int surfaceWidth, int surfaceHeight, int x, int y, int width, int height);
// The canvas's text alternative for screen readers.
void korbalind_page_describe(const char* text);
// Offers the file at `path` in the page's file system as a download under
// its own name.
// A .csv file is not downloaded at once but offered: the next notice line
// links it, so one key never starts two downloads.  A file downloaded keeps
// its name but lets go of its bytes.
void korbalind_page_download(const char* path);
// Puts `text` on the clipboard, as Ctrl+C in the page does.
void korbalind_page_copy(const char* text);
// Calls `ended` when the page goes away: its tab closed or reloaded, the
// browser ended, a phone's page thrown away.
void korbalind_page_on_hide(void (*ended)(void));
// One line over the picture for `milliseconds`: what a teacher must know.
// Its top left at (left, top) in CSS pixels of the picture; below the
// picture's heading when left is negative.
void korbalind_page_notice(const char* text, double left, double top, int milliseconds);
// What changed in the picture, into the page's live region for a screen
// reader.
void korbalind_page_announce(const char* text);
// What a picture sounds: the tone at `hz` (0: it stops), and a tick's and a
// chime's samples (mono, `rate` a second) to play now, where not null.
void korbalind_page_sound(double hz, const float* tick, int tickCount, const float* chime, int chimeCount, int rate);
// A switch's button in the row of keys shown pressed (1) or not (0).
void korbalind_page_key_pressed(const char* key, int pressed);
// A page of lines (the keys, the contacts) as the page's own text over the
// picture, at a readable size that scrolls; "" hides it.  A tap on it, or
// a key, takes the page away as on the picture.
void korbalind_page_text_page(const char* text);
// The animation has ended: the canvas gives way to this line.
void korbalind_page_ended(const char* text);
// Shows or hides the sign that a recording runs.
void korbalind_page_recording(int running);
// True while the page is the one shown, not a tab in the background.
int korbalind_page_visible(void);
// Asks for one line of text, `proposed` standing in the field; false when
// the question was cancelled.  The answer, cut to `size` bytes with its
// terminating zero, goes to `answer`.
int korbalind_page_prompt(const char* question, const char* proposed, char* answer, int size);
// Hides every button of the row of keys but those of `keys`, DOM keys one
// a line ("ArrowUp\nm").
void korbalind_page_key_buttons_only(const char* keys);
// The label that screen readers say for the page's element at `selector`.
void korbalind_page_label(const char* selector, const char* text);
// Adds a button to the row of keys that presses the DOM key `key`, with its
// text and, unless empty, what a screen reader says for it; with `corner`,
// to the picture's corner beside the full screen's button instead.
void korbalind_page_key_button(const char* key, const char* text, const char* label, int corner);
// The page speaks this language ("de"), for screen readers and the browser.
void korbalind_page_language(const char* code);
// The browser's preferred languages, separated by ":", cut to `size` bytes.
void korbalind_page_languages(char* list, int size);

// ---- A class (the page served by the teacher's program) ----

// True while the focus is on a control of the page (a field, a button, a
// link), which takes the keys typed; not for the row of keys' own presses.
int korbalind_page_typing(void);
// The text of the page's element at `selector`: its words, or for a field
// its placeholder.
void korbalind_page_text(const char* selector, const char* text);
// Asks the server the page came from whether it serves a class; if so, the
// page joins again with what it joined with before, or shows its form to
// join; a join calls korbalind_class_joined.
void korbalind_page_class_probe(void);
// Sends a contact to the class (line 1: in, 0: out; the time in days on
// the class clock); the answer comes to korbalind_class_answer.
void korbalind_page_send_report(int in, double time);
// A class on a real transit: a contact (0 to 3, I to IV) at a UT Julian
// date; `instead` the contact (1 to 4) it was named before, 0: none.
void korbalind_page_send_contact(int contact, double jdUt, int instead);
// Asks the class what it holds of this device and whether the model's
// times are released; the answer comes to korbalind_class_answer (line -1).
void korbalind_page_ask_held(void);
// Keeps `text` under `key` in the browser's storage, across reloads.
void korbalind_page_keep(const char* key, const char* text);
// What is kept under `key` ("" when nothing), cut to `size` bytes.
void korbalind_page_kept(const char* key, char* text, int size);
// The panel of the device's own contacts: its lines, and the file of them
// to download where the network keeps devices apart.
// `state`, unless empty, says what the page knows of the teacher's program.
void korbalind_page_class_panel(const char* text, const char* state, const char* fileName, const char* fileText);
}
