// Files written whole or not at all, through QSaveFile.
#include "platform/SavedFile.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace platform {

void WriteFileAtomically(const std::string& fileName, const std::string& bytes, const std::string& kind) {
  const auto fail = [&](const QString& reason) {
    throw std::runtime_error("Cannot create " + kind + " \"" + fileName + "\": " + reason.toStdString());
  };
  QSaveFile file(QFile::decodeName(QByteArray(fileName.data(), static_cast<qsizetype>(fileName.size()))));
  if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    const QString reason = file.errorString();
    file.cancelWriting();
    fail(reason);
  }
  if (!file.commit()) fail(file.errorString());
}

}  // namespace platform
