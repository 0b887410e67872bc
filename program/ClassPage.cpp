// A student's page in a class: the class's model at the device's place,
// "t" (or the contact button) to time a contact, the contacts on their way
// to the teacher's program, and the panel that shows them with the file of
// them to download.  The page joins through the server it came from
// (page.js); where the network keeps devices apart it takes its place from
// its address (?place=7) and keeps its contacts for the file.
#include "ClassPage.h"

#include "classroom/ClassFile.h"
#include "classroom/ClassModel.h"
#include "classroom/Requests.h"
#include "classroom/StudentReports.h"
#include "languages/Translation.h"
#include "platform/web/Page.h"
#include "platform/web/PageAddress.h"
#include "platform/web/WebKeys.h"
#include "simulation/Simulation.h"
#include "simulation/SkyDevice.h"
#include "classroom/SkyClass.h"
#include "sky/Planets.h"
#include "sky/TimeScales.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace program {

using languages::Fill;
using languages::N_;
using languages::Tr;

namespace {

// A contact that found no teacher's program goes out again by itself: after
// 2 s, then twice as long each time up to half a minute, some twenty
// minutes in all, time enough for a teacher to start the program again.
constexpr double kFirstRetryMilliseconds = 2000, kLongestRetryMilliseconds = 30000;
constexpr int kMostRetries = 45;
// A device asks every 3 s what the class holds of it, so that what the
// teacher does (a report or the student removed, the class closed, the
// model's times released) reaches its page within seconds: for two
// lessons' hours at most, at a small part of its own limit.
constexpr double kAskClassMilliseconds = 3000;
constexpr int kMostClassQuestions = 2400;
// Where the browser keeps what the device observes, across reloads.
constexpr const char* kKeptKey = "korbalind-observing";
constexpr int kMostKeptBytes = 1024;

// The device's side of the class, for the page's life.
struct Observer {
  classroom::StudentReports mine;
  classroom::ClassRecord header;  // the class's epoch, for the file
  classroom::Student me;
  bool online = false;            // joined through the server
  std::string connection;         // what the page says of the teacher's program; empty while it answers
  std::string classSays;          // what the teacher did that the student must know: removed, closed, released
  bool removed = false;           // the teacher removed this device: it asks no more
  int retries = 0;                // tries since the teacher's program last answered
  bool retryPending = false;
  // A class on a real transit: the device's place, and the contact it
  // timed last (-1: none), which "i" names another.
  Sky::Place where;
  int lastTimed = -1;
};
Observer g_observer;

// The page's class elements and their words.
struct PageText {
  const char* selector;
  const char* text;
};
constexpr PageText kPageTexts[] = {
    {"#class-join-title", N_("Join the class")},
    {"#class-code", N_("class code")},
    {"#class-name", N_("first name or initials")},
    {"#class-join-button", N_("join")},
    {"#class-wrong-code", N_("That is not the class code.")},
    {"#class-bad-name", N_("A name of 1 to 24 characters, please, without < or >.")},
    {"#class-no-answer", N_("The teacher's program does not answer.")},
    {"#class-full", N_("The class is full: ask your teacher.")},
    {"#class-locked", N_("The class takes no new students now: ask your teacher.")},
    {"#class-removed", N_("The teacher removed this device from the class.")},
    {"#class-no-place", N_("There is no such place in the class: check the address.")},
    // TRANSLATORS: %s is a number of seconds.
    {"#class-busy", N_("Too many requests: try again in %s s.")},
    {"#class-no-file", N_("The teacher's program cannot write its file: tell your teacher.")},
    {"#class-contact", N_("contact")},
    {"#class-town", N_("your town, or LAT,LON (or leave it empty)")},
    {"#class-no-town", N_("There is no such place: a name of the list, or latitude and longitude.")},
    {"#class-no-sun", N_("The Sun is below the horizon there at every contact: choose another place.")},
    {"#class-file", N_("download my contacts")},
    {"#class-no-storage", N_("This browser keeps no site data: a reload will lose your place in the class.")},
    {"#class-worn", N_("The class code was tried too often: scan the QR code, or ask your teacher for a fresh code.")},
};

const char* StateOf(const classroom::OwnContact& c, bool online) {
  if (!c.timed) return N_("not timed yet");
  if (!online) return N_("kept on this device");
  switch (c.delivery) {
    case classroom::Delivery::Held: return N_("the teacher's program has it");
    case classroom::Delivery::Refused:
      if (c.refusal == "time") return N_("refused: the time lies outside the class's transit");
      if (c.refusal == "device") return N_("refused: the class does not know this device");
      if (c.refusal == "removed") return N_("removed by the teacher: not counted");
      if (c.refusal == "released") return N_("refused: the teacher had released the model's times");
      if (c.refusal == "sun") return N_("refused: the Sun is below the horizon there then");
      if (c.refusal == "contact") return N_("refused: no such contact near that time at this place");
      return N_("refused by the teacher's program");
    case classroom::Delivery::Sending: return N_("sending");
    default: return N_("not sent yet, kept on this device");
  }
}

// What the device observes, kept in the browser so that a reload comes
// back to it: its class and place, its contacts, and where its clock, its
// step and its magnifier stood.
void Keep() {
  const Observer& o = g_observer;
  const Simulation::ClassHooks& c = Simulation::Class;
  const Simulation::SimulationState& s = Simulation::State;
  if (!c.observing) return;
  const bool started = c.started;
  if (c.sky) {
    nlohmann::json kept{{"date", o.header.skyDate},       {"latitude", o.where.latitude},
                        {"longitude", o.where.longitude}, {"device", o.me.device},
                        {"at", started ? Simulation::ObservingModelTime() : c.startAt}, {"step", started ? s.TimeStep : c.startStep},
                        {"magnified", started ? s.MagnifierShown : c.startMagnified}};
    for (int slot = 0; slot < classroom::kSlots; ++slot)
      if (o.mine.Of(slot).timed) kept[Sky::kContactNames[slot]] = o.mine.Of(slot).time;
    korbalind_page_keep(kKeptKey, kept.dump().c_str());
    return;
  }
  nlohmann::json kept{{"transit", o.header.transit},
                      {"place", o.me.place},
                      {"device", o.me.device},
                      {"at", started ? s.ModelTime - c.epoch : c.startAt},
                      {"step", started ? s.TimeStep : c.startStep},
                      {"magnified", started ? s.MagnifierShown : c.startMagnified}};
  for (const classroom::Line line : {classroom::Line::In, classroom::Line::Out}) {
    const classroom::OwnContact& contact = o.mine.Of(line);
    if (contact.timed) kept[line == classroom::Line::In ? "in" : "out"] = contact.time;
  }
  korbalind_page_keep(kKeptKey, kept.dump().c_str());
}

// What a reload left of the same device at the same place of the same
// class; null when nothing.
nlohmann::json Kept(int place, int transit, const std::string& device) {
  char text[kMostKeptBytes];
  korbalind_page_kept(kKeptKey, text, sizeof text);
  nlohmann::json kept = nlohmann::json::parse(text, nullptr, false);
  if (!kept.is_object() || kept.value("place", 0) != place || kept.value("transit", 0) != transit) return nullptr;
  if (!device.empty() && kept.value("device", "") != device) return nullptr;
  return kept;
}

// The same for a device of a class on a real transit, at the same place.
nlohmann::json KeptOnSky(const Sky::Place& where, double date, const std::string& device) {
  char text[kMostKeptBytes];
  korbalind_page_kept(kKeptKey, text, sizeof text);
  nlohmann::json kept = nlohmann::json::parse(text, nullptr, false);
  if (!kept.is_object() || kept.value("date", 0.0) != date || kept.value("latitude", 0.0) != where.latitude ||
      kept.value("longitude", 0.0) != where.longitude)
    return nullptr;
  if (!device.empty() && kept.value("device", "") != device) return nullptr;
  return kept;
}

// The panel of a device on a real transit: its place, and each contact's
// UT with where it stands.
std::string SkyPanelText() {
  const Observer& o = g_observer;
  char degrees[64];
  std::snprintf(degrees, sizeof degrees, "%.2f\u00B0 %s, %.2f\u00B0 %s", std::abs(o.where.latitude),
                o.where.latitude < 0 ? "S" : "N", std::abs(o.where.longitude), o.where.longitude < 0 ? "W" : "E");
  std::string text = Fill(Tr("place %1$s: %2$s (%3$s)"), {std::to_string(o.me.place), o.where.name,
                                                          languages::LocalNumber(degrees)}) + "\n";
  for (int slot = 0; slot < classroom::kSlots; ++slot) {
    const classroom::OwnContact& c = o.mine.Of(slot);
    const std::string time = c.timed ? Sky::ShownUtOf(c.time, Sky::ShownTo::Second).time + " UT" : "";
    char name[8];
    std::snprintf(name, sizeof name, "%-4s", Sky::kContactNames[slot]);
    text += Fill("%1$s %2$s  %3$s\n", {name, time, Tr(StateOf(c, o.online))});
  }
  // "i" names the contact just timed the next one not timed yet.
  for (int step = 1; o.lastTimed >= 0 && step < classroom::kSlots; ++step) {
    const int slot = (o.lastTimed + step) % classroom::kSlots;
    if (o.mine.Of(slot).timed) continue;
    text += Fill(Tr("\"i\": the contact just timed is %1$s, not %2$s"),
                 {Sky::kContactNames[slot], Sky::kContactNames[o.lastTimed]}) + "\n";
    break;
  }
  // Once the teacher released them, the model's contacts at the place.
  if (Simulation::Class.released) {
    std::string model;
    const auto contacts = Simulation::DiscPlaceContacts();
    for (int c = 0; c < 4; ++c)
      if (contacts[c]) model += std::string(model.empty() ? "" : ", ") + Sky::kContactNames[c] + " " + Sky::TimeOf(Sky::UtFromTt(*contacts[c]));
    text += Fill(Tr("the model: %s UT"), {model}) + "\n";
  }
  return text;
}

// The panel's line of what stands: the teacher's doing, then the
// connection's.
std::string StateLine() {
  const Observer& o = g_observer;
  if (o.classSays.empty() || o.connection.empty()) return o.classSays + o.connection;
  return o.classSays + "\n" + o.connection;
}

void ShowPanel() {
  const Observer& o = g_observer;
  if (Simulation::Class.sky) {
    // The device's own file holds its place as the first.
    classroom::Student me = o.me;
    me.place = 1;
    korbalind_page_class_panel(SkyPanelText().c_str(), StateLine().c_str(), "korbalind-contacts.tsv",
                               o.mine.FileText(o.header, me).c_str());
    Keep();
    return;
  }
  std::string text = Fill(Tr("place %s"), {std::to_string(o.me.place)}) + "\n";
  for (const classroom::Line line : {classroom::Line::In, classroom::Line::Out}) {
    const classroom::OwnContact& c = o.mine.Of(line);
    char time[32] = "";
    if (c.timed) std::snprintf(time, sizeof time, "t = %.3f d", c.time);
    text += Fill("%1$s %2$s  %3$s\n", {line == classroom::Line::In ? "in: " : "out:", languages::LocalNumber(time),
                                        Tr(StateOf(c, o.online))});
  }
  // Once the teacher released them, the model's times beside the
  // student's own.
  if (Simulation::Class.released) {
    char model[64];
    std::snprintf(model, sizeof model, "%.3f", Simulation::Class.moments[0]);
    const std::string in = languages::LocalNumber(model);
    std::snprintf(model, sizeof model, "%.3f", Simulation::Class.moments[1]);
    text += Fill(Tr("the model: in t = %1$s d, out t = %2$s d"), {in, languages::LocalNumber(model)}) + "\n";
  }
  char name[48];
  std::snprintf(name, sizeof name, "korbalind-place%02d.tsv", o.me.place);
  korbalind_page_class_panel(text.c_str(), StateLine().c_str(), name, o.mine.FileText(o.header, o.me).c_str());
  Keep();
}

void SendWhatIsDue() {
  if (!g_observer.online || g_observer.removed) return;
  while (const auto report = g_observer.mine.NextToSend()) {
    if (report->contact > 0) {
      const int slot = report->contact - 1;
      korbalind_page_send_contact(slot, report->time, g_observer.mine.Of(slot).instead + 1);
    } else {
      korbalind_page_send_report(report->line == classroom::Line::In, report->time);
    }
  }
}

void Retry(void*) {
  g_observer.retryPending = false;
  SendWhatIsDue();
  ShowPanel();
}

// The contacts not sent go out again by themselves, after `milliseconds`
// (0: the next of the growing waits), a bounded number of times.
void RetryLater(double milliseconds) {
  Observer& o = g_observer;
  if (o.retryPending) return;
  if (o.retries >= kMostRetries) {
    o.connection = Tr("The teacher's program has not answered for a long time: press \"contact\" again to send.");
    return;
  }
  const double wait = milliseconds > 0 ? milliseconds
                                       : std::min(kFirstRetryMilliseconds * std::pow(2.0, o.retries), kLongestRetryMilliseconds);
  ++o.retries;
  o.retryPending = true;
  emscripten_set_timeout(Retry, wait, nullptr);
}

// "t": a contact timed at the class clock's time.
void Timed(bool in, double time) {
  g_observer.mine.Time(in ? classroom::Line::In : classroom::Line::Out, time);
  g_observer.retries = 0;  // a press sends now, and the tries start again
  SendWhatIsDue();
  ShowPanel();
}

// "t" on a real transit: the contact (0 to 3) at the UT on the screen.
void TimedOnSky(int contact, double jdUt) {
  g_observer.mine.Time(contact, jdUt);
  g_observer.lastTimed = contact;
  g_observer.retries = 0;
  SendWhatIsDue();
  ShowPanel();
}

// "i": the contact just timed is the next of the four.
void RenameOnSky() {
  Observer& o = g_observer;
  if (o.lastTimed < 0) return;
  // The next contact not timed yet: a timed one is never overwritten.
  int next = -1;
  for (int step = 1; step < classroom::kSlots && next < 0; ++step) {
    const int slot = (o.lastTimed + step) % classroom::kSlots;
    if (!o.mine.Of(slot).timed) next = slot;
  }
  if (next < 0) return;
  o.mine.Move(o.lastTimed, next);
  o.lastTimed = next;
  SendWhatIsDue();
  ShowPanel();
}

// The row of keys offers what observing needs, with a step back beside
// the step.
void OfferObservingKeys() {
  static bool stepBack = false, another = false;
  if (!stepBack) korbalind_page_key_button("ArrowDown", "\u2193", Tr("one step back"), 0);
  stepBack = true;
  // On a real transit: the contact just timed named another.
  if (Simulation::Class.sky && !another) korbalind_page_key_button("i", "I\u2013IV", Tr("another contact"), 0);
  another = another || Simulation::Class.sky;
  std::string keys = "ArrowDown\n";
  for (const Simulation::KeyEntry& key : Simulation::KeyTable())
    if (key.buttonText != nullptr && Simulation::KeyInUse(key)) keys += FensterGraf::DomKeyOfCode(key.codes[0]) + "\n";
  korbalind_page_key_buttons_only(keys.c_str());
}

// What the class holds of the device, asked now and then while the class
// runs.
void AskClass(void*) {
  static int asked = 0;
  // A removed device asks on too: the teacher may take the removal back.
  if (++asked > kMostClassQuestions) return;
  korbalind_page_ask_held();
  emscripten_set_timeout(AskClass, kAskClassMilliseconds, nullptr);
}

// The device observes at its place from now on: the run starts again at
// the class clock's 0, or where a reload of the page left it.
void Observe(int place, int transit, const std::string& name, const std::string& device) {
  const double epoch = classroom::ClassEpoch(transit);
  Simulation::Class.observing = true;
  Simulation::Class.observer = classroom::ClassObserver(place, epoch);
  Simulation::Class.epoch = epoch;
  Simulation::Class.moments[0] = classroom::CrossingTime(place, classroom::Line::In, epoch);
  Simulation::Class.moments[1] = classroom::CrossingTime(place, classroom::Line::Out, epoch);
  Simulation::Class.report = Timed;
  Simulation::Class.keep = Keep;
  Simulation::Class.started = false;
  g_observer.header.transit = transit;
  g_observer.header.epoch = epoch;
  const nlohmann::json kept = Kept(place, transit, device);
  // What an earlier observation of the page held goes, unless it is this
  // device's at this place of this class.
  g_observer.mine = classroom::StudentReports();
  Simulation::Class.startAt = 0;
  Simulation::Class.startStep = 0;
  Simulation::Class.startMagnified = false;
  std::string me = device;
  if (me.empty()) me = kept.is_object() ? kept.value("device", "") : "";
  if (me.empty()) me = classroom::NewDevice();
  g_observer.me = {me, name, place};
  if (kept.is_object()) {
    Simulation::Class.startAt = kept.value("at", 0.0);
    Simulation::Class.startStep = kept.value("step", 0.0);
    Simulation::Class.startMagnified = kept.value("magnified", false);
    // The contacts taken before, to send again unless the class has them.
    for (const classroom::Line line : {classroom::Line::In, classroom::Line::Out}) {
      const char* key = line == classroom::Line::In ? "in" : "out";
      if (kept.contains(key) && kept[key].is_number()) g_observer.mine.Time(line, kept[key].get<double>());
    }
  }
  Simulation::SetUpClassView();
  Simulation::State.Aborted = true;  // restarts on the next tick
  OfferObservingKeys();
  ShowPanel();
}

// The device observes a real transit at its place from now on: the Sun's
// disc from there, the clock half an hour before the transit's first
// contact (or where a reload of the page left it).
void ObserveSky(int place, const std::string& name, const std::string& device, const Sky::Place& where, double date,
                double dropSeconds, Sky::Body planet) {
  Observer& o = g_observer;
  Simulation::ClassHooks& c = Simulation::Class;
  const Sky::Passage transit = classroom::TransitNearest(planet, date);
  if (!transit.transit()) return;
  c.observing = true;
  c.sky = true;
  c.reportSky = TimedOnSky;
  c.renameSky = RenameOnSky;
  c.keep = Keep;
  c.started = false;
  c.dropSeconds = dropSeconds;
  o.where = where;
  o.header = {};
  o.header.skyDate = date;
  o.header.skyPlanet = planet;
  o.header.skyPlaces = {where};
  o.header.dropSeconds = dropSeconds;
  o.mine = classroom::StudentReports(true);
  o.lastTimed = -1;
  const double start = classroom::ObservingStart(transit);
  Simulation::RealSkyAsked = {start, {where}, planet};
  Simulation::EnterRealSky(start);
  const nlohmann::json kept = KeptOnSky(where, date, device);
  c.startAt = 0;
  c.startStep = 0;
  c.startMagnified = true;  // the rim where the next contact falls, from the first picture
  std::string me = device;
  if (me.empty()) me = kept.is_object() ? kept.value("device", "") : "";
  if (me.empty()) me = classroom::NewDevice();
  o.me = {me, name, place};
  if (kept.is_object()) {
    c.startAt = kept.value("at", 0.0);
    c.startStep = kept.value("step", 0.0);
    c.startMagnified = kept.value("magnified", true);
    for (int slot = 0; slot < classroom::kSlots; ++slot) {
      const char* key = Sky::kContactNames[slot];
      if (kept.contains(key) && kept[key].is_number()) o.mine.Time(slot, kept[key].get<double>());
    }
  }
  Simulation::SetUpClassView();
  Simulation::State.Aborted = true;  // restarts on the next tick
  OfferObservingKeys();
  ShowPanel();
}

}  // namespace

void OfferClass() {
  for (const PageText& t : kPageTexts) korbalind_page_text(t.selector, Tr(t.text));
  // Where the clock stands when the page goes: a reload comes back to it.
  korbalind_page_on_hide(Keep);
  // A device kept apart takes its place from its address: a seat of the
  // lesson's class (?place=7), or on a real transit its date and its
  // place (?place=1&date=2012-06-05&at=Sydney).
  const Simulation::RealSkyRequest& asked = Simulation::RealSkyAsked;
  if (const int place = platform::AddressPlace(); place > 0 && asked.dateUt && asked.places.size() == 1)
    ObserveSky(place, Fill(Tr("place %s"), {std::to_string(place)}), "", asked.places.front(), *asked.dateUt,
               classroom::kDefaultDropSeconds, asked.planet);
  else if (place > 0)
    Observe(place, platform::AddressTransit(), Fill(Tr("place %s"), {std::to_string(place)}), "");
  korbalind_page_class_probe();
}

}  // namespace program

// Called by the page when the server let the device join.
extern "C" EMSCRIPTEN_KEEPALIVE void korbalind_class_joined(int place, int transit, const char* name, const char* device) {
  const bool first = !program::g_observer.online;
  program::g_observer.online = true;
  program::Observe(place, transit, name, device);
  if (first) emscripten_set_timeout(program::AskClass, program::kAskClassMilliseconds, nullptr);
}

// Called by the page when the server let the device join a class on a
// real transit.
extern "C" EMSCRIPTEN_KEEPALIVE void korbalind_class_joined_sky(int place, const char* name, const char* device,
                                                                const char* town, double latitude, double longitude,
                                                                double date, double dropSeconds, const char* planet) {
  const bool first = !program::g_observer.online;
  program::g_observer.online = true;
  program::ObserveSky(place, name, device, {town, latitude, longitude}, date, dropSeconds,
                      Sky::PlanetNamed(planet != nullptr ? planet : "").value_or(Sky::Body::Venus));
  if (first) emscripten_set_timeout(program::AskClass, program::kAskClassMilliseconds, nullptr);
}

// Called by the page with the server's answer to a contact sent for a line
// (1: in, 0: out; on a real transit the contact, 0 to 3; -1: the reports
// read back after joining); status 0 when none came.
extern "C" EMSCRIPTEN_KEEPALIVE void korbalind_class_answer(int line, int status, const char* body) {
  using namespace classroom;
  using languages::Fill;
  using languages::Tr;
  program::Observer& o = program::g_observer;
  const bool sky = Simulation::Class.sky;
  const int which = sky ? line : StudentReports::SlotOf(line == 1 ? Line::In : Line::Out);
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  // The reports of a list of the answer's.
  const auto reportsIn = [&](const char* list) {
    std::vector<Report> reports;
    if (!answer.is_object() || !answer.contains(list) || !answer[list].is_array()) return reports;
    for (const auto& r : answer[list]) {
      if (!r.is_object()) continue;
      if (sky && r.contains("ut") && r["ut"].is_number() && r.contains("contact") && r["contact"].is_number_integer())
        reports.push_back({"", Line::In, r["ut"].get<double>(), r["contact"].get<int>()});
      else if (!sky && r.contains("time") && r["time"].is_number())
        reports.push_back({"", r.value("line", "") == "in" ? Line::In : Line::Out, r["time"].get<double>()});
    }
    return reports;
  };
  if (status == 200) {
    o.removed = false;  // back in the class, where the teacher took the removal back
    o.mine.Answer(reportsIn("reports"), reportsIn("removed"));
    if (answer.is_object() && answer.value("released", false) && !Simulation::Class.released) {
      Simulation::Class.released = true;
      program::OfferObservingKeys();  // "c", the page of contacts, now
    }
    // What the teacher did, in plain words.
    if (Simulation::Class.released)
      o.classSays = Tr("The teacher has released the model's times: the class takes no new reports.");
    else if (answer.is_object() && answer.value("locked", false))
      o.classSays = Tr("The teacher has closed the class to new students.");
    else
      o.classSays.clear();
    o.connection.clear();
    o.retries = 0;
    // What is still due goes out now that the teacher's program answers.
    program::SendWhatIsDue();
  } else if (line >= 0 && (status == 0 || status == 429 || status >= 500)) {
    // Not taken, and not refused either: kept, and sent again later.
    o.mine.Lost(which);
    if (status == 0) {
      o.connection = Tr("The teacher's program does not answer: your contacts are kept on this device and go out by themselves when it answers again.");
      program::RetryLater(0);
    } else if (status == 429) {
      const int seconds = answer.is_object() ? std::max(answer.value("retry", 1), 1) : 1;
      o.connection = Fill(Tr("Too many requests: trying again in %s s."), {std::to_string(seconds)});
      program::RetryLater(seconds * 1000.0);
    } else {
      o.connection = Tr("The teacher's program cannot write its file: your contacts are kept on this device; tell your teacher.");
      program::RetryLater(0);
    }
  } else if (status == 403 && answer.is_object() && answer.value("reason", "") == "removed") {
    // The teacher removed this device: nothing it sends counts now.
    o.removed = true;
    o.classSays = Tr("The teacher removed this device from the class: its contacts are not counted.");
    if (line >= 0) o.mine.Refused(which, "removed");
  } else if (line >= 0) {
    o.mine.Refused(which, answer.is_object() ? answer.value("reason", "") : "");
  }
  program::ShowPanel();
}
