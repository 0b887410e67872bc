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
#include "simulation/Simulation.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace program {

using languages::Fill;
using languages::N_;
using languages::Tr;

namespace {

// The device's side of the class, for the page's life.
struct Observer {
  classroom::StudentReports mine;
  classroom::ClassRecord header;  // the class's epoch, for the file
  classroom::Student me;
  bool online = false;            // joined through the server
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
    {"#class-contact", N_("contact")},
    {"#class-file", N_("download my contacts")},
};

const char* StateOf(const classroom::OwnContact& c, bool online) {
  if (!c.timed) return N_("not timed yet");
  if (!online) return N_("kept on this device");
  switch (c.delivery) {
    case classroom::Delivery::Held: return N_("the teacher's program has it");
    case classroom::Delivery::Refused: return N_("refused by the teacher's program");
    case classroom::Delivery::Sending: return N_("sending");
    default: return N_("not sent yet");
  }
}

void ShowPanel() {
  const Observer& o = g_observer;
  std::string text = Fill(Tr("place %s"), {std::to_string(o.me.place)}) + "\n";
  for (const classroom::Line line : {classroom::Line::In, classroom::Line::Out}) {
    const classroom::OwnContact& c = o.mine.Of(line);
    char time[32] = "";
    if (c.timed) std::snprintf(time, sizeof time, "t = %.3f d", c.time);
    text += Fill("%1$s %2$s  %3$s\n", {line == classroom::Line::In ? "in: " : "out:", languages::LocalNumber(time),
                                        Tr(StateOf(c, o.online))});
  }
  char name[48];
  std::snprintf(name, sizeof name, "korbalind-place%02d.tsv", o.me.place);
  korbalind_page_class_panel(text.c_str(), name, o.mine.FileText(o.header, o.me).c_str());
}

void SendWhatIsDue() {
  if (!g_observer.online) return;
  while (const auto report = g_observer.mine.NextToSend()) korbalind_page_send_report(report->line == classroom::Line::In, report->time);
}

// "t": a contact timed at the class clock's time.
void Timed(bool in, double time) {
  g_observer.mine.Time(in ? classroom::Line::In : classroom::Line::Out, time);
  SendWhatIsDue();
  ShowPanel();
}

// The device observes at its place from now on: the run starts again at
// the class clock's 0.
void Observe(int place, int transit, const std::string& name) {
  const double epoch = classroom::ClassEpoch(transit);
  Simulation::Class.observing = true;
  Simulation::Class.observer = classroom::ClassObserver(place);
  Simulation::Class.epoch = epoch;
  Simulation::Class.moments[0] = classroom::CrossingTime(place, classroom::Line::In, epoch);
  Simulation::Class.moments[1] = classroom::CrossingTime(place, classroom::Line::Out, epoch);
  Simulation::Class.report = Timed;
  g_observer.header.transit = transit;
  g_observer.header.epoch = epoch;
  g_observer.me = {g_observer.me.device.empty() ? classroom::NewDevice() : g_observer.me.device, name, place};
  Simulation::SetUpClassView();
  Simulation::State.Aborted = true;  // restarts on the next tick
  ShowPanel();
}

}  // namespace

void OfferClass() {
  for (const PageText& t : kPageTexts) korbalind_page_text(t.selector, Tr(t.text));
  if (const int place = platform::AddressPlace(); place > 0)
    Observe(place, platform::AddressTransit(), Fill(Tr("place %s"), {std::to_string(place)}));
  korbalind_page_class_probe();
}

}  // namespace program

// Called by the page when the server let the device join.
extern "C" EMSCRIPTEN_KEEPALIVE void korbalind_class_joined(int place, int transit, const char* name) {
  program::g_observer.online = true;
  program::Observe(place, transit, name);
}

// Called by the page with the server's answer to a contact sent for a line
// (1: in, 0: out; -1: the reports read back after joining); status 0 when
// none came.
extern "C" EMSCRIPTEN_KEEPALIVE void korbalind_class_answer(int line, int status, const char* body) {
  using namespace classroom;
  auto& mine = program::g_observer.mine;
  const Line which = line == 1 ? Line::In : Line::Out;
  if (status == 200) {
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    std::vector<Report> held;
    if (answer.is_object() && answer.contains("reports") && answer["reports"].is_array()) {
      for (const auto& r : answer["reports"]) {
        if (!r.is_object() || !r.contains("time") || !r["time"].is_number()) continue;
        held.push_back({"", r.value("line", "") == "in" ? Line::In : Line::Out, r["time"].get<double>()});
      }
    }
    mine.Answer(held);
  } else if (line >= 0) {
    status == 0 ? mine.Lost(which) : mine.Refused(which);
  }
  // What is due goes out after an answer; after none, with the next press,
  // so that a page without a network does not ask again and again.
  if (status != 0) program::SendWhatIsDue();
  program::ShowPanel();
}
