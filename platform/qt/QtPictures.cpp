// BMP pictures decoded by Qt's image reader.
#include "platform/PictureFile.h"
#include "languages/Translation.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstring>
#include <stdexcept>

namespace platform {

using canvas::Pixel;
using languages::Fill;
using languages::Tr;
using canvas::Image;


Image LoadBmp(const std::string& fileName) {
  QImageReader reader(QFile::decodeName(QByteArray(fileName.data(), static_cast<qsizetype>(fileName.size()))), "BMP");
  // The "BMP" given above decides the decoder, not what the file's content looks like.
  reader.setDecideFormatFromContent(false);
  const QImage read = reader.read();
  if (read.isNull()) {
    throw std::runtime_error(
        Fill(Tr("Cannot read picture file \"%1$s\": %2$s"), {fileName, reader.errorString().toStdString()}));
  }
  // Whatever the file's colour depth, each pixel now takes 32 bits with the top byte 0xFF, the
  // layout that the copy below relies on.
  const QImage opaque = read.convertToFormat(QImage::Format_RGB32);
  Image picture(opaque.width(), opaque.height());
  if (picture.isNull()) {
    throw std::runtime_error(Fill(Tr("Cannot read picture file \"%1$s\": %2$s"), {fileName, Tr("out of memory")}));
  }
  // Copied row by row, since the two images may pad their rows differently; a picture 3 pixels
  // wide copies 12 bytes per row.
  for (int y = 0; y < opaque.height(); ++y) {
    std::memcpy(picture.scanLine(y), opaque.constScanLine(y), static_cast<std::size_t>(opaque.width()) * sizeof(Pixel));
  }
  return picture;
}

}  // namespace platform
