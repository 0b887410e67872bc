// The screens Qt knows, as the window module lists and chooses them.
#include "Screens.h"

#include "window/FensterGraf.h"
#include "window/ScreenChoice.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace FensterGraf {

namespace {

// The QPointer turns null by itself when Qt deletes the screen, so it never dangles.
QPointer<QScreen> g_chosen;  // null: the primary screen

// Keeps the order of Qt's own list, because ChooseScreen() uses a position in this one as an index
// into that.
std::vector<ScreenInfo> Screens() {
  std::vector<ScreenInfo> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect g = screen->geometry();
    screens.push_back({screen->name().toStdString(), g.x(), g.y(), g.width(), g.height(),
                       screen == QGuiApplication::primaryScreen()});
  }
  return screens;
}

}  // namespace

std::vector<std::string> ScreenList() { return DescribeScreens(Screens()); }

bool ChooseScreen(const std::string& which, std::string& error) {
  const int index = FindScreen(Screens(), which, error);
  // On a negative index the earlier choice stays in force.
  if (index < 0) return false;
  g_chosen = QGuiApplication::screens()[index];
  return true;
}

QScreen* TargetScreen() {
  if (g_chosen != nullptr) return g_chosen;
  return QGuiApplication::primaryScreen();
}

// With nothing chosen this returns false, even for the primary screen. After true, TargetScreen()
// gives the primary one.
bool ForgetScreen(QScreen* screen) {
  if (g_chosen == nullptr || g_chosen != screen) return false;
  g_chosen = nullptr;
  return true;
}

}  // namespace FensterGraf
