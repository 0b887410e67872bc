// A scratch directory for one test, removed afterwards.
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <string>

class TempDir {
 public:
  std::string path(const std::string& name = {}) const {
    return name.empty() ? dir_.path().toStdString() : (dir_.path() + "/" + QString::fromStdString(name)).toStdString();
  }
  // File names in the directory.
  QStringList entries() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

 private:
  QTemporaryDir dir_;
};
