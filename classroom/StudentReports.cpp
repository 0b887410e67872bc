// A student's own contacts on their way to the teacher's program.
#include "StudentReports.h"

#include "ClassFile.h"

namespace classroom {

namespace {
int SlotsOf(bool sky) { return sky ? kSlots : 2; }
}  // namespace

Report StudentReports::ReportOf(int slot, const std::string& device) const {
  if (sky_) return Report{device, Line::In, contacts_[slot].time, slot + 1};
  return Report{device, static_cast<Line>(slot), contacts_[slot].time};
}

void StudentReports::Time(int slot, double time) {
  if (slot < 0 || slot >= SlotsOf(sky_)) return;
  contacts_[slot] = {true, time, Delivery::Unsent, {}};
  withdrawn_[slot] = false;
}

void StudentReports::Move(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= SlotsOf(sky_) || to >= SlotsOf(sky_) || !contacts_[from].timed) return;
  // Renamed again before the server took it: it drops the first slot's.
  const int first = contacts_[from].instead >= 0 ? contacts_[from].instead : from;
  contacts_[to] = {true, contacts_[from].time, Delivery::Unsent, {}, first == to ? -1 : first};
  withdrawn_[to] = false;
  contacts_[from] = {};
  withdrawn_[from] = true;
}

std::optional<Report> StudentReports::NextToSend() {
  for (int slot = 0; slot < SlotsOf(sky_); ++slot) {
    OwnContact& c = contacts_[slot];
    if (!c.timed || c.delivery != Delivery::Unsent) continue;
    c.delivery = Delivery::Sending;
    return ReportOf(slot, {});
  }
  return std::nullopt;
}

void StudentReports::Answer(const std::vector<Report>& held, const std::vector<Report>& removed) {
  for (const Report& r : removed) {
    const int slot = SlotOf(r);
    if (slot < 0 || slot >= SlotsOf(sky_) || withdrawn_[slot]) continue;
    OwnContact& c = contacts_[slot];
    if (c.timed && c.time == r.time && c.delivery != Delivery::Sending) c.delivery = Delivery::Refused, c.refusal = "removed";
  }
  for (const Report& r : held) {
    const int slot = SlotOf(r);
    if (slot < 0 || slot >= SlotsOf(sky_)) continue;
    if (withdrawn_[slot]) continue;  // renamed meanwhile: the server drops it
    OwnContact& c = contacts_[slot];
    if (!c.timed) c = {true, r.time, Delivery::Held, {}};  // learnt back after a reload
    else if (c.time == r.time) c.delivery = Delivery::Held;
    // Another time: the student pressed again meanwhile, and that one goes out.
  }
}

void StudentReports::Refused(int slot, const std::string& reason) {
  if (slot < 0 || slot >= SlotsOf(sky_)) return;
  OwnContact& c = contacts_[slot];
  c.delivery = Delivery::Refused;
  c.refusal = reason;
}

void StudentReports::Lost(int slot) {
  if (slot < 0 || slot >= SlotsOf(sky_)) return;
  OwnContact& c = contacts_[slot];
  if (c.delivery == Delivery::Sending) c.delivery = Delivery::Unsent;
}

std::string StudentReports::FileText(const ClassRecord& header, const Student& me) const {
  std::string text = FileHeader(header) + JoinLine(me);
  for (int slot = 0; slot < SlotsOf(sky_); ++slot)
    if (contacts_[slot].timed) text += ReportLine(ReportOf(slot, me.device));
  return text;
}

}  // namespace classroom
