// StudentReports - what a student's page holds of its own contacts: the
// latest time for each line, and whether the class's server holds it; and
// the small file a page downloads where the network keeps devices apart,
// which --class-results reads as a class file.
#pragma once

#include "ClassRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace classroom {

// Where a contact stands on its way to the teacher's program.
enum class Delivery { Unsent, Sending, Held, Refused };

struct OwnContact {
  bool timed = false;
  double time = 0;  // days on the class clock; on a real transit a UT Julian date
  Delivery delivery = Delivery::Unsent;
  std::string refusal;  // with Refused: the server's word for what it is ("time", "device", ...)
  int instead = -1;     // a contact renamed: the slot the server may still hold it under, to drop
};

// A device's contacts by slot: in the lesson's class the lines (0 in, 1
// out), in a class on a real transit the contacts I to IV (0 to 3), whose
// times are UT Julian dates.
constexpr int kSlots = 4;

class StudentReports {
 public:
  // `sky`: a class on a real transit's contacts, not the lesson's lines.
  explicit StudentReports(bool sky = false) : sky_(sky) {}
  bool Sky() const { return sky_; }
  // A press of the contact key: the contact for the line, replacing an
  // earlier one; it goes out next.
  void Time(Line line, double time) { Time(SlotOf(line), time); }
  void Time(int slot, double time);
  // The contact timed last moved to another slot (the student names it
  // another contact), replacing what stood there; it goes out next, and
  // the server drops what it held in the slot it first stood in.  An
  // answer that still holds it there no longer puts it back.
  void Move(int from, int to);
  // The contact to send next, now on its way; none when every one is sent.
  std::optional<Report> NextToSend();
  // The server's answer: what it holds of this device.  A contact whose
  // time it holds is held; after a reload the page learns its contacts
  // back from it.
  // A contact held before that the teacher removed (`removed`, the same
  // time) is refused as removed: the student may time it again.
  void Answer(const std::vector<Report>& held, const std::vector<Report>& removed = {});
  // The server refused the contact sent for the line (a 4xx answer), for
  // the reason it named.
  void Refused(int slot, const std::string& reason);
  void Refused(Line line, const std::string& reason) { Refused(SlotOf(line), reason); }
  // The contact sent for the slot did not arrive (no network): it goes out
  // again with the next.
  void Lost(int slot);
  void Lost(Line line) { Lost(SlotOf(line)); }

  const OwnContact& Of(Line line) const { return contacts_[SlotOf(line)]; }
  const OwnContact& Of(int slot) const { return contacts_[slot]; }
  // The slot of a report, of the line or the contact it is of.
  int SlotOf(const Report& report) const { return sky_ ? report.contact - 1 : SlotOf(report.line); }
  static int SlotOf(Line line) { return static_cast<int>(line); }

  // The device's file: the class's header, its join and its contacts.
  std::string FileText(const ClassRecord& header, const Student& me) const;

 private:
  // The report of a slot, as the server takes it.
  Report ReportOf(int slot, const std::string& device) const;
  bool sky_ = false;
  OwnContact contacts_[kSlots];
  bool withdrawn_[kSlots] = {};  // moved away: what the server held there is no longer the student's
};

}  // namespace classroom
