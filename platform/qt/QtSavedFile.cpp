// Files written whole or not at all, through QSaveFile.
#include "platform/SavedFile.h"

#include <QFile>
#include <QSaveFile>

#include <csignal>

namespace platform {

struct SavedFile::Parts {
  QSaveFile file;
};

SavedFile::SavedFile(const std::string& fileName, const std::string& kind, Claim how) : fileName_(fileName), kind_(kind) {
  claim(how);
  // A file beyond the size limit is a failure to report, not the end of
  // the program.
  static const bool ignored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)ignored;
  parts_ = std::make_unique<Parts>();
  parts_->file.setFileName(QFile::decodeName(QByteArray(fileName.data(), static_cast<qsizetype>(fileName.size()))));
  if (!parts_->file.open(QIODevice::WriteOnly)) fail(parts_->file.errorString().toStdString());
}

SavedFile::~SavedFile() {
  if (parts_ != nullptr && parts_->file.isOpen()) parts_->file.cancelWriting();
}

void SavedFile::write(const void* bytes, std::size_t size) {
  QSaveFile& file = parts_->file;
  if (file.write(static_cast<const char*>(bytes), static_cast<qint64>(size)) != static_cast<qint64>(size)) {
    const std::string reason = file.errorString().toStdString();
    file.cancelWriting();
    fail(reason);
  }
}

void SavedFile::commit() {
  if (!parts_->file.commit()) fail(parts_->file.errorString().toStdString());
  reservation_.keep();
}

}  // namespace platform
