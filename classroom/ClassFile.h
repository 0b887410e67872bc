// ClassFile - the class on disk: one line for each event as it happens, so
// that a class whose program ended (a crash, a closed lid) is taken up
// again where it stood, and so that files of many classes, and the small
// files of students' pages, are read as one.
//
// A file is UTF-8 text of tab-separated lines:
//   korbalind-class  1          what the file is, and its form
//   transit          1          the lesson's transit the class observes
//   code             482193     the class code the students type
//   key              9f3c…      the class's key, in the QR code (32 hexadecimal digits)
//   epoch            1183.4     model time of the class clock's 0, days
//   join             DEVICE  PLACE  NAME
//   report           DEVICE  in|out  TIME
// A class on a real transit has instead of the transit and epoch lines
//   date             2456084.5  the date it was started for, a UT Julian date
// and after the code the black drop's seconds on the devices and its
// places, and reports of contacts, not of lines:
//   drop             30
//   place            1  -33.8688  151.2093  Sydney   (its number, latitude, longitude, name)
//   contact          DEVICE  2  2456084.4235         (the contact, I to IV as 1 to 4, and its UT)
// A place a student names on the page is added with a line of its own; a
// contact a student names another is withdrawn from where it stood:
//   withdraw         DEVICE  2
// The teacher may give the class a fresh code (a later code line), and
// undo a student's removal:
//   restore          DEVICE
// The first four lines are the header (on a real transit the lines up to
// its first places), written at once when the class begins; files written before the transit had a line of its own lack it,
// and their epoch tells it.  A later join or report of the same device and
// line replaces the earlier.  A line that cannot be read is passed over; a
// last line without its end (a power cut while it was written) is no line.
#pragma once

#include "ClassRecord.h"

#include <string>

namespace classroom {

// The name of the class file in the folder a class is started in.
constexpr const char* kClassFileName = "korbalind-class.tsv";

// The lines that start a file for the record's code and epoch.
std::string FileHeader(const ClassRecord& record);
// The line of a join, of a report.
std::string JoinLine(const Student& student);
std::string ReportLine(const Report& report);
// The line of a class's place, its number from 1.
std::string PlaceLine(int number, const Sky::Place& place);
// The line that locks the class or opens it again; the line that releases
// the model's times.
std::string LockLine(bool locked);
std::string ReleaseLine();
// The lines of the teacher's removals: a report, a student.
std::string RemoveReportLine(const std::string& device, Line line, int contact = 0);
std::string RemoveStudentLine(const std::string& device);
std::string RestoreStudentLine(const std::string& device);
// The line of a fresh class code; of the class's key.
std::string CodeLine(const std::string& code);
std::string KeyLine(const std::string& key);
// The line of a student's own report withdrawn (renamed another contact).
std::string WithdrawLine(const std::string& device, int contact);
// Every line of a record: the header, its joins, its reports, and its lock
// and release.
std::string FileText(const ClassRecord& record);

// What a file's text was.
struct FileReading {
  enum Kind {
    Read,         // a class file, read into the record
    Empty,        // nothing at all: the class has not begun
    HeaderCut,    // the start of a class file, cut off before its header ended
    NoClassFile,  // anything else
  };
  Kind kind = NoClassFile;
  std::size_t wholeBytes = 0;  // the text up to the end of its last whole line
};

// A file's text read into a record.
FileReading ReadClassFile(const std::string& text, ClassRecord& record);

}  // namespace classroom
