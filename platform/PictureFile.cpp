#include "PictureFile.h"

#include "SavedFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <stdexcept>

namespace platform {

namespace {

QString FromBytes(const std::string& name) {
  return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

// One bit per pixel: white (1) where the picture is white, black (0) elsewhere.
QImage ToMonochrome(const QImage& picture) {
  QImage mono(picture.size(), QImage::Format_Mono);
  mono.setColorCount(2);
  mono.setColor(0, qRgb(0, 0, 0));
  mono.setColor(1, qRgb(255, 255, 255));
  const QImage source = picture.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      mono.setPixel(x, y, (line[x] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0);
    }
  }
  return mono;
}

[[noreturn]] void Fail(const std::string& fileName, const QString& reason) {
  throw std::runtime_error("Cannot create picture file \"" + fileName + "\": " + reason.toStdString());
}

}  // namespace

void SaveBmp(const std::string& fileName, const QImage& picture, bool monochrome) {
  if (picture.isNull()) Fail(fileName, QStringLiteral("the picture is empty"));
  const QImage image = monochrome ? ToMonochrome(picture) : picture.convertToFormat(QImage::Format_RGB32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP")) Fail(fileName, QStringLiteral("the picture could not be encoded"));
  WriteFileAtomically(fileName, bytes.toStdString(), "picture file");
}

QImage LoadBmp(const std::string& fileName) {
  QImageReader reader(FromBytes(fileName), "BMP");
  reader.setDecideFormatFromContent(false);
  QImage image = reader.read();
  if (image.isNull()) {
    throw std::runtime_error("Cannot read picture file \"" + fileName + "\": " + reader.errorString().toStdString());
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace platform
