// Turns a picture the program saved (BMP), or the last picture of a
// recording (GIF), into a PNG for the documents, optionally cut to a
// rectangle:  korbalind_topng IN OUT.png [X Y W H]
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 7) {
    std::fprintf(stderr, "usage: %s IN.bmp|IN.gif OUT.png [X Y WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  QImageReader reader(QString::fromLocal8Bit(argv[1]));
  QImage picture;
  for (QImage next; reader.read(&next);) picture = next;
  if (picture.isNull()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  if (argc == 7) picture = picture.copy(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  // Few colours: an indexed PNG stays small.
  const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  return indexed.save(QString::fromLocal8Bit(argv[2]), "PNG", 9) ? 0 : 1;
}
