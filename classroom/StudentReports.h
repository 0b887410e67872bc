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
  double time = 0;  // days on the class clock
  Delivery delivery = Delivery::Unsent;
  std::string refusal;  // with Refused: the server's word for what it is ("time", "device", ...)
};

class StudentReports {
 public:
  // A press of the contact key: the contact for the line, replacing an
  // earlier one; it goes out next.
  void Time(Line line, double time);
  // The contact to send next, now on its way; none when every one is sent.
  std::optional<Report> NextToSend();
  // The server's answer: what it holds of this device.  A contact whose
  // time it holds is held; after a reload the page learns its contacts
  // back from it.
  void Answer(const std::vector<Report>& held);
  // The server refused the contact sent for the line (a 4xx answer), for
  // the reason it named.
  void Refused(Line line, const std::string& reason);
  // The contact sent for the line did not arrive (no network): it goes out
  // again with the next.
  void Lost(Line line);

  const OwnContact& Of(Line line) const { return contacts_[static_cast<int>(line)]; }

  // The device's file: the class's header, its join and its contacts.
  std::string FileText(const ClassRecord& header, const Student& me) const;

 private:
  OwnContact contacts_[2];
};

}  // namespace classroom
