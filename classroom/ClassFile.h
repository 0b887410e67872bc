// ClassFile - the class on disk: one line for each event as it happens, so
// that a class whose program ended (a crash, a closed lid) is taken up
// again where it stood, and so that files of many classes, and the small
// files of students' pages, are read as one.
//
// A file is UTF-8 text of tab-separated lines:
//   korbalind-class  1          what the file is, and its form
//   code             4821       the class code
//   epoch            1183.4     model time of the class clock's 0, days
//   join             DEVICE  PLACE  NAME
//   report           DEVICE  in|out  TIME
// A later join or report of the same device and line replaces the earlier.
// A line that cannot be read (the last one, cut by a power cut, say) is
// passed over.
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
// Every line of a record: the header, its joins and its reports.
std::string FileText(const ClassRecord& record);

// A file's text read into a record; false when it is no class file.
bool ReadClassFile(const std::string& text, ClassRecord& record);

}  // namespace classroom
