// The application object: opening the window system (or saying clearly that
// there is none), the event loop, and halting the program.
#include "window/FensterGraf.h"

#include "window/Eingabe.h"
#include "EingabeDialog.h"
#include "Grundfenster.h"
#include "Screens.h"
#include "kernel/KernGraf.h"
#include "languages/Translation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace FensterGraf {

namespace {

std::unique_ptr<QApplication> g_application;
bool g_eventLoopRunning = false;  // QApplication::exec is under way
QtMessageHandler g_previousHandler = nullptr;
std::string g_programName = "korbalind";
std::string g_firstStartupMessage;  // what Qt said of the display while it opened

// While the program runs: when the display goes away (the X server ended),
// Qt says so and would call exit(), whose clean-up runs while windows and
// the application still stand and crashes.  The program says so in one line
// and ends at once instead; a recording under way is ended properly first,
// and pictures are written whole within a tick anyway.
void RunningMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QStringLiteral("connection broke"))) {
    std::fprintf(stderr, "%s\n", languages::Fill(languages::Tr("%s: the connection to the display was lost"), {g_programName}).c_str());
    std::fflush(stderr);
    try {
      KernGraf::StopRecording();
    } catch (const std::exception&) {
      // the recording's file is removed; the one line above says enough
    }
    std::_Exit(1);
  }
  if (g_previousHandler != nullptr) g_previousHandler(type, context, message);
}

// While the application opens, Qt's complaints about the display are held
// back; a fatal one ends the program with one clear line instead of a core
// dump.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // The reason is the first message about the display, or the fatal one.
  if (g_firstStartupMessage.empty() && message.contains(QStringLiteral("display"), Qt::CaseInsensitive)) {
    g_firstStartupMessage = message.toLocal8Bit().toStdString();
  }
  if (type == QtFatalMsg) {
    if (g_firstStartupMessage.empty()) g_firstStartupMessage = message.section(QLatin1Char('\n'), 0, 0).toLocal8Bit().toStdString();
    std::fprintf(stderr, "%s\n",
                 languages::Fill(languages::Tr("%1$s: cannot open a display: %2$s"), {g_programName, g_firstStartupMessage})
                     .c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
}

bool DisplayNamed() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#endif
}

#ifndef _WIN32
// SIGINT and SIGTERM reach the event loop through a socket pair and halt the
// program there, so the shut-down steps run as for any other ending.
int g_signalSockets[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, 1);
}

void InstallSignalHandlers() {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSockets) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, g_application.get());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char byte;
    [[maybe_unused]] const ssize_t got = ::read(g_signalSockets[1], &byte, 1);
    Halt();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}
#endif

}  // namespace

bool OpenApplication(int& argc, char** argv) {
  if (argc > 0 && argv[0] != nullptr) {
    g_programName = argv[0];
    const std::size_t slash = g_programName.find_last_of("/\\");
    if (slash != std::string::npos) g_programName.erase(0, slash + 1);
  }
  // Pictures rendered for a file need fonts but no display.
  if (Windowless) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!Windowless && !DisplayNamed()) {
    std::fprintf(stderr, "%s\n",
                 languages::Fill(languages::Tr("%s: no display: neither DISPLAY nor WAYLAND_DISPLAY is set"), {g_programName})
                     .c_str());
    return false;
  }
  g_firstStartupMessage.clear();
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
  g_application = std::make_unique<QApplication>(argc, argv);
  // Qt takes the locale from the environment; numbers in pictures and files
  // keep their decimal point whatever the language.
  std::setlocale(LC_NUMERIC, "C");
  qInstallMessageHandler(previous);
  g_previousHandler = qInstallMessageHandler(RunningMessageHandler);
  QApplication::setQuitOnLastWindowClosed(true);
#ifndef _WIN32
  InstallSignalHandlers();
#endif
  return true;
}

void CreateMainWindow() { Grundfenster = new TGrundfenster; }

void ShowNotice(const std::string& text, int x, int y) {
  if (Grundfenster != nullptr) Grundfenster->ShowNotice(QString::fromStdString(text), QPoint(x, y));
}

void SayToScreenReader(const std::string& text) {
  if (Grundfenster != nullptr) Grundfenster->Announce(QString::fromStdString(text));
}

// The window's drawn page reads as it is, at the screen's size.
void ShowTextPageLines(const std::vector<std::string>&, int) {}
void HideTextPageLines() {}

bool MainWindowActive() { return Windowless || (Grundfenster != nullptr && Grundfenster->isActiveWindow()); }

int RunEventLoop() {
  if (Grundfenster == nullptr || Halted) return 0;
  Grundfenster->setAttribute(Qt::WA_DeleteOnClose, false);
  // Without a window manager a full-screen request alone does nothing, so the
  // geometry is set as well.
  if (QScreen* screen = TargetScreen()) {
    Grundfenster->setScreen(screen);
    Grundfenster->setGeometry(screen->geometry());
  }
  Grundfenster->showFullScreen();
  Grundfenster->raise();
  Grundfenster->activateWindow();
  g_eventLoopRunning = true;
  const int status = QApplication::exec();
  g_eventLoopRunning = false;
  return status;
}

void Halt() {
  Halted = true;
  if (Grundfenster != nullptr) Grundfenster->Timer.stop();
  // Only a running loop is asked to end: asked with none running, Qt would
  // end the next loop that starts at once, a dialog's among them.
  if (g_eventLoopRunning) QCoreApplication::exit(0);
}

void CloseApplication() {
  delete Eingabe::EingabeDialog;
  Eingabe::EingabeDialog = nullptr;
  delete Grundfenster;
  Grundfenster = nullptr;
  g_application.reset();
}

}  // namespace FensterGraf
