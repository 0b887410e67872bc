// A student's own contacts on their way to the teacher's program.
#include "StudentReports.h"

#include "ClassFile.h"

namespace classroom {

void StudentReports::Time(Line line, double time) {
  contacts_[static_cast<int>(line)] = {true, time, Delivery::Unsent, {}};
}

std::optional<Report> StudentReports::NextToSend() {
  for (const Line line : {Line::In, Line::Out}) {
    OwnContact& c = contacts_[static_cast<int>(line)];
    if (!c.timed || c.delivery != Delivery::Unsent) continue;
    c.delivery = Delivery::Sending;
    return Report{{}, line, c.time};
  }
  return std::nullopt;
}

void StudentReports::Answer(const std::vector<Report>& held) {
  for (const Report& r : held) {
    OwnContact& c = contacts_[static_cast<int>(r.line)];
    if (!c.timed) c = {true, r.time, Delivery::Held, {}};  // learnt back after a reload
    else if (c.time == r.time) c.delivery = Delivery::Held;
    // Another time: the student pressed again meanwhile, and that one goes out.
  }
}

void StudentReports::Refused(Line line, const std::string& reason) {
  OwnContact& c = contacts_[static_cast<int>(line)];
  c.delivery = Delivery::Refused;
  c.refusal = reason;
}

void StudentReports::Lost(Line line) {
  OwnContact& c = contacts_[static_cast<int>(line)];
  if (c.delivery == Delivery::Sending) c.delivery = Delivery::Unsent;
}

std::string StudentReports::FileText(const ClassRecord& header, const Student& me) const {
  std::string text = FileHeader(header) + JoinLine(me);
  for (const Line line : {Line::In, Line::Out}) {
    const OwnContact& c = Of(line);
    if (c.timed) text += ReportLine({me.device, line, c.time});
  }
  return text;
}

}  // namespace classroom
