// The program entry: wires the kernel and the simulation together and runs
// the window's event loop until the program ends, or renders the pictures of
// a number of ticks into a GIF file with no window.
#include "simulation/Simulation.h"
#include "sky/TimeScales.h"
#include "sky/TransitListing.h"

#include "geometry/Kern2Graf.h"
#include "geometry/Mathe.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "canvas/Canvas.h"
#include "platform/Clock.h"
#include "program/CommandLine.h"
#include "program/Preparation.h"
#include "program/Timings.h"
#ifdef KORBALIND_CLASS_SERVER
#include "program/ClassLesson.h"
#endif
#ifdef __EMSCRIPTEN__
#include "program/ClassPage.h"
#endif
#include "platform/Process.h"
#include "platform/SavedFile.h"
#include "languages/Translation.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef KORBALIND_VERSION
#define KORBALIND_VERSION "unknown"
#endif

namespace {

// Module start-up, lowest first, and shut-down in reverse order.
void StartUpModules() {
  Mathe::StartUp();
  Eingabe::StartUp();
  KernGraf::StartUp();
  FensterGraf::StartUp();
  Kern2Graf::StartUp();
  ModulGraf::StartUp();
  Simulation::StartUp();
}

void ShutDownModules() {
  Simulation::ShutDown();
  ModulGraf::ShutDown();
  Kern2Graf::ShutDown();
  FensterGraf::ShutDown();
  KernGraf::ShutDown();
  Eingabe::ShutDown();
  Mathe::ShutDown();
}

// The name the program was started by, for its messages.
std::string ProgramName(int argc, char** argv) {
  return argc > 0 && argv[0] != nullptr ? platform::BaseNameWithoutExtension(argv[0]) : "korbalind";
}

// The language of every text: --lang's, else the system's.  A code no
// catalogue has is said in one line, and the program goes on in English.
void ChooseLanguage(int argc, char** argv) {
  languages::ChooseFirstLanguage(platform::SystemLanguages());
  const std::string wanted = program::LanguageOption(argc, argv);
  if (wanted.empty() || languages::ChooseLanguage(wanted)) return;
  languages::ChooseLanguage("en");
  std::fprintf(stderr, "%s\n",
               languages::Fill(languages::Tr("%1$s: no language '%2$s'; the languages are: %3$s"),
                              {ProgramName(argc, argv), wanted, languages::LanguageList()})
                   .c_str());
}

// Set when Ctrl+C or SIGTERM asks a rendering to stop.
volatile std::sig_atomic_t g_interrupted = 0;

// The rendering's progress on standard error: a bar that fills.
void ShowProgress(long long done, long long all) {
  constexpr int kWidth = 40;
  const int filled = static_cast<int>(done * kWidth / all);
  std::fprintf(stderr, "\r[%s%s] %3lld %%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
               std::string(static_cast<std::size_t>(kWidth - filled), ' ').c_str(), done * 100 / all);
  if (done == all) std::fputc('\n', stderr);
  std::fflush(stderr);
}

// Runs `ticks` ticks of the step procedure, recorded; false, having said
// why, when an error or Ctrl+C or SIGTERM ended them early.
bool RunTicks(long long ticks, const std::string& program) {
  std::signal(SIGINT, [](int) { g_interrupted = 1; });
  std::signal(SIGTERM, [](int) { g_interrupted = 1; });
  const bool progress = platform::StandardErrorIsTerminal() && ticks >= 1000;
  for (long long tick = 1; tick <= ticks; ++tick) {
    if (g_interrupted != 0) {
      std::fprintf(stderr, "%s\n", languages::Fill(languages::Tr("%s: interrupted; no recording was written"), {program}).c_str());
      return false;
    }
    const std::string error = FensterGraf::RunStepHook();
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return false;
    }
    if (progress && tick * 100 / ticks != (tick - 1) * 100 / ticks) ShowProgress(tick, ticks);
  }
  return true;
}

// --record: the step procedure's ticks on a canvas of the screen's size
// divided by the scale, with no window and no waits, every second picture
// into the GIF file.  A file that cannot be created is a mistake of the
// command line (status 2, found before any work); a failure later leaves no
// file (status 1).
int Render(const program::CommandLine& line, const std::string& program, int argc, char** argv) {
  try {
    platform::SavedFile check(line.recordFile, languages::N_("recording"));  // only a check: it leaves nothing
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
    return 2;
  }
  FensterGraf::Windowless = true;
  if (!FensterGraf::OpenApplication(argc, argv)) return 1;
  StartUpModules();
  platform::SkipWaits();
  const int width = line.width / line.pixelScale, height = line.height / line.pixelScale;
  canvas::Canvas canvas(width, height);
  FensterGraf::AttachCanvas(canvas, width, height);
  KernGraf::InitGraphics(false, false, "Courier", 10, 0);
  KernGraf::StartHook = Simulation::StartSimulation;
  KernGraf::StepHook = Simulation::StepSimulation;
  KernGraf::StartHook();  // the first picture of the run is the recording's first
  FensterGraf::KeyBuffer = line.keys;
  const auto end = [&](int status) {
    ShutDownModules();
    KernGraf::DrawCanvas = nullptr;
    FensterGraf::CloseApplication();
    return status;
  };
  try {
    KernGraf::StartRenderedRecording(line.recordFile);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
    return end(1);
  }
  if (!RunTicks(line.ticks, program)) {
    KernGraf::AbandonRecording();
    return end(1);
  }
  try {
    KernGraf::StopRecording();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
    return end(1);
  }
  return end(0);
}

// The program on its command line.
int Run(int argc, char** argv) {
  ChooseLanguage(argc, argv);
  // Options first: help, the version and a mistake need no display.
  const program::CommandLine line = program::ParseCommandLine(argc, argv);
  switch (line.action) {
    case program::CommandLine::Action::Help:
      std::fputs(Simulation::UsageText(ProgramName(argc, argv), KORBALIND_VERSION).c_str(), stdout);
      return 0;
    case program::CommandLine::Action::Version:
      std::printf("korbalind %s\n", KORBALIND_VERSION);
      return 0;
    case program::CommandLine::Action::Error:
      std::fprintf(stderr, "%s\n", line.error.c_str());
      return 2;
    case program::CommandLine::Action::ListScreens:
      if (!FensterGraf::OpenApplication(argc, argv)) return 1;
      for (const std::string& screen : FensterGraf::ScreenList()) std::printf("%s\n", screen.c_str());
      FensterGraf::CloseApplication();
      return 0;
    case program::CommandLine::Action::ListPlaces:
      std::fputs(Sky::PlacesListing().c_str(), stdout);
      return 0;
    case program::CommandLine::Action::Transits:
      std::fputs(Sky::TransitListing(Sky::Vsop87(), line.planet, line.transitsFrom, line.transitsTo, line.places).c_str(), stdout);
      return 0;
    case program::CommandLine::Action::Prepare:
#ifdef __EMSCRIPTEN__
      return 2;  // the page has no command line
#else
      return program::PrintPreparation(line, ProgramName(argc, argv));
#endif
    case program::CommandLine::Action::Timings: {
#ifdef __EMSCRIPTEN__
      return 2;  // the page reads no file
#else
      const std::optional<Simulation::TimingsOnPage> timings = program::PrintTimings(line.timings, line.planet, ProgramName(argc, argv));
      if (!timings) return 2;
      if (!line.showTimings) return 0;
      if (!timings->transit.transit() || timings->places.empty()) {
        std::fprintf(stderr, "%s: %s\n", ProgramName(argc, argv).c_str(),
                     languages::Fill(languages::Tr("--show: %s has no timing to show"), {line.timings}).c_str());
        return 2;
      }
      // The real sky at the transit, with the first two places' paths, and
      // over it the page of contacts of the timings, as "c" shows it.
      Simulation::TimingsShown = *timings;
      Simulation::RealSkyAsked.dateUt = Sky::UtFromTt(timings->transit.greatest);
      Simulation::RealSkyAsked.planet = timings->transit.planet;
      Simulation::RealSkyAsked.places.clear();
      for (std::size_t i = 0; i < timings->places.size() && i < program::kMaxPlaces; ++i) {
        Simulation::RealSkyAsked.places.push_back(timings->places[i].place);
      }
      break;
#endif
    }
    case program::CommandLine::Action::Record:
      Simulation::RealSkyAsked = {line.dateUt, line.places, line.planet};
      platform::SetProgramArguments(line.arguments);
      return Render(line, ProgramName(argc, argv), argc, argv);
    case program::CommandLine::Action::Run:
    case program::CommandLine::Action::ClassResults:
      Simulation::RealSkyAsked = {line.dateUt, line.places, line.planet};
      break;
  }
#ifndef KORBALIND_CLASS_SERVER
  if (line.classroom || line.action == program::CommandLine::Action::ClassResults) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(argc, argv).c_str(), languages::Tr("this build has no class server"));
    return 2;
  }
#endif
  // With --class-results the words are class files, no options file.
  const bool collected = line.action == program::CommandLine::Action::ClassResults;
  platform::SetProgramArguments(collected ? std::vector<std::string>{} : line.arguments);
  if (!FensterGraf::OpenApplication(argc, argv)) return 1;
  std::string noScreen;
  if (!line.screen.empty() && !FensterGraf::ChooseScreen(line.screen, noScreen)) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(argc, argv).c_str(), noScreen.c_str());
    FensterGraf::CloseApplication();
    return 2;
  }
  StartUpModules();
#ifdef KORBALIND_CLASS_SERVER
  const bool classStarted = line.action == program::CommandLine::Action::ClassResults
                                ? program::ShowCollectedResults(line.arguments, ProgramName(argc, argv))
                                : !line.classroom || program::StartClass(line, ProgramName(argc, argv));
  if (!classStarted) {
    ShutDownModules();
    FensterGraf::CloseApplication();
    return 2;
  }
#endif
  FensterGraf::PixelScale = line.pixelScale;
  for (const Simulation::KeyEntry& key : Simulation::KeyTable()) {
    if (!Simulation::KeyButtonShown(key)) continue;
    FensterGraf::KeyButtons.push_back(
        {key.codes[0], languages::Tr(key.buttonText), key.buttonLabel != nullptr ? languages::Tr(key.buttonLabel) : "",
         key.pressed, key.corner});
  }

  Simulation::State.SetupDone = false;
  FensterGraf::CreateMainWindow();  // hidden until the event loop shows it
  Eingabe::CreateDialog();          // never shown by this program
  KernGraf::InitGraphics(false, false, "Courier", 10, 0);
  KernGraf::StartHook = Simulation::StartSimulation;
  KernGraf::StepHook = Simulation::StepSimulation;
  KernGraf::DescribeHook = Simulation::DescribePicture;
  if (Simulation::TimingsOnPageShown()) FensterGraf::KeyBuffer += 'c';
  KernGraf::CopyHook = Simulation::CopiedText;
#ifdef __EMSCRIPTEN__
  program::OfferClass();
#endif
  const int status = FensterGraf::RunEventLoop();

#ifdef KORBALIND_CLASS_SERVER
  program::EndClass();
#endif
  ShutDownModules();
  FensterGraf::CloseApplication();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  platform::UseParentConsole();
  // Kept for the program's whole life: in the browser the event loop never
  // returns here.
  static std::vector<std::string> words = platform::BackendCommandLine(argc, argv);
  static std::vector<char*> line;
  for (std::string& word : words) line.push_back(word.data());
  line.push_back(nullptr);
  return Run(static_cast<int>(words.size()), line.data());
}
