// The lesson with a class (--class): the class file in the current folder,
// taken up where it stood or begun; the page to serve; the class server;
// and the projector's pages hooked into the lesson.  And --class-results:
// the results page of collected class files.
#include "ClassLesson.h"

#include "classroom/ClassFile.h"
#include "classroom/ClassModel.h"
#include "classroom/ProjectorPages.h"
#include "classroom/Requests.h"
#include "classroom/Results.h"
#include "platform/FileAccess.h"
#include "platform/Network.h"
#include "platform/Process.h"
#include "languages/Translation.h"
#include "server/ClassServer.h"
#include "simulation/Simulation.h"

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>

namespace program {

using languages::Fill;
using languages::Tr;

namespace {

// The class's state for the lesson's life; the server's thread and the
// window's share the host under its lock.
// The report the teacher picked on the results page, by what it is, so
// that a report arriving meanwhile moves no pick to another's.
struct Picked {
  bool any = false;
  double epoch = 0;
  std::string device;
  classroom::Line line = classroom::Line::In;
};

struct Lesson {
  Picked picked;
  std::unique_ptr<classroom::ClassHost> host;
  std::unique_ptr<server::ClassServer> server;
  std::vector<std::string> addresses;
  std::vector<classroom::ClassRecord> collected;  // --class-results
};
Lesson g_lesson;

// A page's file holds at most this: the page is about a megabyte.
constexpr std::size_t kMaxPageBytes = 64u << 20;
// A class file holds at most this: 64 students' lines are a few kilobytes.
constexpr std::size_t kMaxClassFileBytes = 16u << 20;

// Where the package installs the page, beside the program's folder.
std::vector<std::string> InstalledPages() {
  const std::filesystem::path folder = platform::PathOf(platform::ExecutablePath()).parent_path();
  return {platform::NameOf(folder / ".." / "share" / "korbalind" / "korbalind.html"),
          platform::NameOf(folder / "korbalind.html")};
}

std::string NewCode() {
  std::random_device source;
  return std::to_string(1000 + source() % 9000);
}

// Appends a line to the class file, on the disk before the answer goes out.
void AppendToClassFile(const std::string& line) { platform::AppendDurably(classroom::kClassFileName, line); }

int Changes() {
  std::lock_guard<std::mutex> hold(g_lesson.host->lock);
  return g_lesson.host->changes;
}

void ShowJoin() {
  classroom::JoinInfo info;
  for (const std::string& address : g_lesson.addresses)
    info.addresses.push_back("http://" + address + ":" + std::to_string(g_lesson.server->Port()) + "/");
  {
    std::lock_guard<std::mutex> hold(g_lesson.host->lock);
    info.code = g_lesson.host->record.code;
    info.joined = static_cast<int>(g_lesson.host->record.students.size());
    info.locked = g_lesson.host->record.locked;
    info.released = g_lesson.host->record.released;
  }
  classroom::DrawJoinPage(info);
}

classroom::Results CurrentResults() {
  if (g_lesson.host == nullptr) return classroom::WorkOut(g_lesson.collected);
  // The record copied under the lock and worked out outside it, so that
  // the pages' requests never wait for the fits.
  classroom::ClassRecord record;
  {
    std::lock_guard<std::mutex> hold(g_lesson.host->lock);
    record = g_lesson.host->record;
  }
  return classroom::WorkOut({record});
}

// The row of the picked report; -1 when it is none of them.
int PickedRow(const classroom::Results& results) {
  const Picked& p = g_lesson.picked;
  for (std::size_t i = 0; p.any && i < results.rows.size(); ++i) {
    const classroom::ResultRow& row = results.rows[i];
    if (row.epoch == p.epoch && row.device == p.device && row.line == p.line) return static_cast<int>(i);
  }
  return -1;
}

void ShowResults() {
  const classroom::Results results = CurrentResults();
  classroom::DrawResultsPage(results, g_lesson.host != nullptr, PickedRow(results));
}

void Pick(int rows) {
  const classroom::Results results = CurrentResults();
  const int count = static_cast<int>(results.rows.size());
  if (count == 0) return;
  const int at = PickedRow(results);
  const classroom::ResultRow& row = results.rows[static_cast<std::size_t>(std::clamp(at < 0 ? 0 : at + rows, 0, count - 1))];
  g_lesson.picked = {true, row.epoch, row.device, row.line};
}

// "x", "X": the picked report, or its student with every report, out of
// the class, in the class file first.
std::string RemovePicked(bool student) {
  const classroom::Results results = CurrentResults();
  const int at = PickedRow(results);
  if (at < 0) return Tr("Pick a report first with Up and Down.");
  const classroom::ResultRow row = results.rows[static_cast<std::size_t>(at)];
  bool done = false;
  {
    std::lock_guard<std::mutex> hold(g_lesson.host->lock);
    done = student ? g_lesson.host->RemoveStudent(row.device) : g_lesson.host->RemoveReport(row.device, row.line);
  }
  // The pick moves on to the report now in the removed one's row.
  g_lesson.picked = {};
  const classroom::Results after = CurrentResults();
  if (!after.rows.empty()) {
    const classroom::ResultRow& next = after.rows[std::min(static_cast<std::size_t>(at), after.rows.size() - 1)];
    g_lesson.picked = {true, next.epoch, next.device, next.line};
  }
  if (!done) return Tr("The class file cannot be written: nothing changed.");
  return student ? Fill(Tr("%s removed from the class, with every report."), {row.name})
                 : Fill(Tr("The report of %s removed."), {row.name});
}

std::string ResultsCsv() { return classroom::ResultsCsv(CurrentResults()); }

int NoChanges() { return 0; }

std::string ToggleLock() {
  std::lock_guard<std::mutex> hold(g_lesson.host->lock);
  classroom::ClassHost& host = *g_lesson.host;
  if (!host.SetLocked(!host.record.locked)) return Tr("The class file cannot be written: nothing changed.");
  return host.record.locked ? Tr("The class takes no new students now (\"l\": open it again).")
                            : Tr("The class takes new students again.");
}

std::string Release() {
  std::lock_guard<std::mutex> hold(g_lesson.host->lock);
  if (!g_lesson.host->Release()) return Tr("The class file cannot be written: nothing changed.");
  return Tr("The model's times are released: each device shows them beside its own.");
}

}  // namespace

bool OpenClassFile(int transit, classroom::ClassRecord& record, std::string& why, const std::string& program) {
  const char* name = classroom::kClassFileName;
  std::string text;
  classroom::FileReading reading{classroom::FileReading::Empty, 0};
  if (platform::NameTaken(name)) {
    // A file longer than any class's is no class's: nothing of it is cut.
    if (platform::ReadFilePrefix(name, kMaxClassFileBytes, text) && text.size() < kMaxClassFileBytes)
      reading = classroom::ReadClassFile(text, record);
    else
      reading.kind = classroom::FileReading::NoClassFile;
  }
  // An epoch of no transit this program knows, or a student's own file,
  // which holds no class code: no class to serve.
  if (reading.kind == classroom::FileReading::Read && (record.transit == 0 || record.code.empty()))
    reading.kind = classroom::FileReading::NoClassFile;
  switch (reading.kind) {
    case classroom::FileReading::Empty:
      record = {};
      record.transit = transit == 0 ? 1 : transit;
      record.code = NewCode();
      record.epoch = classroom::ClassEpoch(record.transit);
      try {
        AppendToClassFile(classroom::FileHeader(record));
      } catch (const std::exception& error) {
        why = error.what();
        return false;
      }
      return true;
    case classroom::FileReading::HeaderCut:
      why = Fill(Tr("the first lines of %s are cut off, as by a power cut as the class began; the file is kept as it "
                    "is: move it away to begin the class again"),
                 {name});
      return false;
    case classroom::FileReading::NoClassFile:
      why = Fill(Tr("%s is no class file of this program; start the class in another folder"), {name});
      return false;
    case classroom::FileReading::Read:
      break;
  }
  // The pages of today lay the places by today's rule: a class begun with
  // the first rule is read (--class-results), not served.
  if (record.places != classroom::kPlaceRule) {
    why = Fill(Tr("%s holds a class begun by an earlier Korbalind, whose places the pages no longer lay: its results "
                  "stand with --class-results; start the new class in another folder"),
               {name});
    return false;
  }
  // Reports timed at another transit's clock would be fitted to this one's.
  if (transit != 0 && transit != record.transit) {
    why = Fill(Tr("%1$s holds the class of transit %2$s, not %3$s: start it again without --transit, or the new class "
                  "in another folder"),
               {name, std::to_string(record.transit), std::to_string(transit)});
    return false;
  }
  if (reading.wholeBytes < text.size()) {
    try {
      platform::CutFileDurably(name, reading.wholeBytes);
    } catch (const std::exception& error) {
      why = error.what();
      return false;
    }
    std::fprintf(stderr, "%s: %s\n", program.c_str(),
                 Fill(Tr("the last line of %1$s was cut off, as by a power cut; its %2$s bytes are left out"),
                      {name, std::to_string(text.size() - reading.wholeBytes)})
                     .c_str());
  }
  return true;
}

bool StartClass(const CommandLine& line, const std::string& program) {
  const auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
    return false;
  };
  std::string page;
  const std::vector<std::string> candidates = line.page.empty() ? InstalledPages() : std::vector<std::string>{line.page};
  for (const std::string& name : candidates)
    if (platform::ReadFilePrefix(name, kMaxPageBytes, page) && !page.empty()) break;
  if (page.empty()) {
    return fail(line.page.empty() ? Tr("no page for the class's devices: build it with scripts/web.sh and name it with "
                                       "--page build-web/korbalind.html")
                                  : Fill(Tr("cannot read the page %s"), {line.page}));
  }
  classroom::ClassRecord record;
  std::string why;
  if (!OpenClassFile(line.transit, record, why, program)) return fail(why);
  const int transit = record.transit;
  const std::string code = record.code;
  // The class's places worked out once now, not at the first results.
  classroom::ClassObserver(classroom::kMaxPlace, record.epoch);
  g_lesson.host = std::make_unique<classroom::ClassHost>(std::move(record), transit, std::move(page), AppendToClassFile);
  try {
    g_lesson.server = std::make_unique<server::ClassServer>(*g_lesson.host, static_cast<unsigned short>(line.port));
  } catch (const std::exception& error) {
    g_lesson.host.reset();
    return fail(Fill(Tr("the class server cannot listen: %s"), {error.what()}));
  }
  g_lesson.addresses = platform::NetworkAddresses();
  for (const std::string& address : g_lesson.addresses)
    std::fprintf(stderr, "%s: %s\n", program.c_str(),
                 Fill(Tr("the class joins at http://%1$s:%2$s/ with the code %3$s"),
                      {address, std::to_string(g_lesson.server->Port()), code})
                     .c_str());
  Simulation::Class = {};
  Simulation::Class.showJoin = ShowJoin;
  Simulation::Class.showResults = ShowResults;
  Simulation::Class.resultsCsv = ResultsCsv;
  Simulation::Class.changes = Changes;
  Simulation::Class.toggleLock = ToggleLock;
  Simulation::Class.release = Release;
  Simulation::Class.pick = Pick;
  Simulation::Class.removePicked = RemovePicked;
  return true;
}

bool ShowCollectedResults(const std::vector<std::string>& files, const std::string& program) {
  for (const std::string& name : files) {
    std::string text;
    classroom::ClassRecord record;
    if (!platform::ReadFilePrefix(name, kMaxClassFileBytes, text) ||
        classroom::ReadClassFile(text, record).kind != classroom::FileReading::Read) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), Fill(Tr("%s is no class file"), {name}).c_str());
      return false;
    }
    g_lesson.collected.push_back(std::move(record));
  }
  Simulation::Class = {};
  Simulation::Class.showResults = ShowResults;
  Simulation::Class.resultsCsv = ResultsCsv;
  Simulation::Class.changes = NoChanges;
  return true;
}

void EndClass() {
  Simulation::Class = {};
  g_lesson.server.reset();  // stops serving before the class it serves goes
  g_lesson.host.reset();
  g_lesson.collected.clear();
}

}  // namespace program
