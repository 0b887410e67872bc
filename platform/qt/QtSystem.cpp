// What the process learns from Qt about itself.
#include "platform/Process.h"

#include <QCoreApplication>
#include <QFile>

namespace platform {

std::string RunningExecutablePath() {
  if (QCoreApplication::instance() == nullptr) return {};
  return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

}  // namespace platform
