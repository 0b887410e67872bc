// What the process learns from Qt about itself.
#include "platform/Process.h"

#include <QCoreApplication>
#include <QFile>

namespace platform {

void UseParentConsole() {}  // a Linux program's streams are always its own

std::string RunningExecutablePath() {
  if (QCoreApplication::instance() == nullptr) return {};
  return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

}  // namespace platform
