// The screens the window system has, listed and chosen by number or name.
#include "Screens.h"

#include "window/FensterGraf.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <cstdlib>

namespace FensterGraf {

namespace {

QPointer<QScreen> g_chosen;  // null: the primary screen

// "2 HDMI-1 1920x1080+1280+0", with " primary" for the primary screen.
std::string Describe(int number, const QScreen* screen) {
  const QRect g = screen->geometry();
  std::string line = std::to_string(number) + " " + screen->name().toStdString() + " " + std::to_string(g.width()) +
                     "x" + std::to_string(g.height()) + "+" + std::to_string(g.x()) + "+" + std::to_string(g.y());
  if (screen == QGuiApplication::primaryScreen()) line += " primary";
  return line;
}

// The screen a number from 1 or a name stands for; null when none does.
QScreen* FindScreen(const std::string& which) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const bool isNumber = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
  if (isNumber) {
    const long number = which.size() <= 4 ? std::strtol(which.c_str(), nullptr, 10) : 0;
    return number >= 1 && number <= screens.size() ? screens[static_cast<qsizetype>(number - 1)] : nullptr;
  }
  for (QScreen* screen : screens) {
    if (screen->name().toStdString() == which) return screen;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> ScreenList() {
  std::vector<std::string> lines;
  int number = 0;
  for (const QScreen* screen : QGuiApplication::screens()) lines.push_back(Describe(++number, screen));
  return lines;
}

bool ChooseScreen(const std::string& which, std::string& error) {
  QScreen* screen = FindScreen(which);
  if (screen == nullptr) {
    error = "no screen '" + which + "'; the screens are:";
    for (const std::string& line : ScreenList()) error += (error.back() == ':' ? " " : ", ") + line;
    return false;
  }
  g_chosen = screen;
  return true;
}

QScreen* TargetScreen() {
  if (g_chosen != nullptr) return g_chosen;
  return QGuiApplication::primaryScreen();
}

bool ForgetScreen(QScreen* screen) {
  if (g_chosen == nullptr || g_chosen != screen) return false;
  g_chosen = nullptr;
  return true;
}

}  // namespace FensterGraf
