// Texts through Qt: glyphs put together one by one must look exactly as Qt
// draws the whole string, checked on the texts the program writes; and the
// program's faces resolve to the project's fonts.
#include "platform/FontFaces.h"
#include "canvas/TextRenderer.h"
#include "platform/qt/QtFont.h"

#include <QFontInfo>
#include <QPainter>

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The cell as QPainter draws the string in one go.
QImage DrawnWhole(const canvas::FontSpec& spec, const std::string& text, QRgb color, bool opaque, QRgb background,
                  int margin) {
  // A difference between this reference picture and the renderer's cell should come from how the
  // glyphs are put together, so the font is made from the same FontSpec that the test hands to the
  // renderer.
  const QFont font = platform::MakeQtFont(spec);
  const QFontMetrics metrics(font);
  const QString s = QString::fromLatin1(text.c_str());
  // The margin on all four sides leaves room for glyph parts that reach beyond the advance width
  // or the line height. The test compares picture sizes first, so this sum must match the layout
  // of a TextCell.
  QImage image(metrics.horizontalAdvance(s) + 2 * margin, metrics.height() + 2 * margin,
               QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory, and the margin is not painted over later even in the
  // opaque case.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  if (opaque) painter.fillRect(QRect(margin, margin, metrics.horizontalAdvance(s), metrics.height()), QColor(background));
  painter.setFont(font);
  painter.setPen(QColor(color));
  // Given a point, drawText puts the baseline there, not the top of the text, hence the added
  // ascent.
  painter.drawText(QPoint(margin, margin + metrics.ascent()), s);
  return image;
}

}  // namespace

TEST(TextCells, LookExactlyLikeTheWholeStringDrawnAtOnce) {
  const canvas::FontSpec fonts[] = {{"Courier", 16, false}, {"Courier", 16, true}, {"Courier", 21, true},
                                      {"Courier", 13, false}, {"MS Sans Serif", 15, true}};
  const std::string texts[] = {
      " t =    0.1 d",
      " t =-10000.0 d",
      " sideric representation",
      "Korbalind",
      "(for an understanding of the contact time method of determining the distance to the Sun)",
      " \"r\": sideric/synodic, \"z\": shadow on/off, \"->\": quicker, \"<-\": slower, \"e\": single step on/off, "
      "\"0\": t=0,",
      "Latin-1: \xe4\xf6\xfc\xdf \xe9\xe8 \xb0 \xa7",
  };
  canvas::TextRenderer renderer;
  for (const canvas::FontSpec& font : fonts) {
    for (const std::string& text : texts) {
      for (bool opaque : {true, false}) {
        // The renderer takes its colour with red in the lowest byte: 0x0000A0 here corresponds to
        // qRgb(0xA0, 0, 0) in the reference. White reads the same in either order.
        const canvas::TextCell& cell = renderer.cell(font, text, 0x0000A0, opaque, 0xFFFFFF);
        const QImage expected = DrawnWhole(font, text, qRgb(0xA0, 0, 0), opaque, qRgb(255, 255, 255), cell.margin);
        // This QImage wraps the cell's pixels without copying them, so the cell must stay alive
        // and unchanged while the image is in use.
        const QImage image(reinterpret_cast<const uchar*>(cell.image.bits()), cell.image.width(), cell.image.height(),
                           QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(image.size(), expected.size()) << font.face << " " << text;
        EXPECT_TRUE(image == expected) << font.face << " " << font.pixelHeight << (font.bold ? " bold " : " ")
                                            << (opaque ? "opaque " : "transparent ") << text;
        // The runs name exactly the painted pixels of the cell.
        std::vector<std::tuple<int, int, int>> painted, runs;
        for (int y = 0; y < cell.image.height(); ++y) {
          // The loop header has no increment because both branches move x on: by one over an
          // unpainted pixel, or to the end of a run.
          for (int x = 0; x < cell.image.width();) {
            if (canvas::AlphaOf(cell.image.pixel(x, y)) != 255) {
              ++x;
              continue;
            }
            const int start = x;
            while (x < cell.image.width() && canvas::AlphaOf(cell.image.pixel(x, y)) == 255) ++x;
            // Runs are half-open: opaque pixels 3, 4 and 5 of row y give (y, 3, 6).
            painted.emplace_back(y, start, x);
          }
        }
        for (const canvas::TextCell::Run& run : cell.runs) runs.emplace_back(run.y, run.x0, run.x1);
        // Comparing the lists in order also requires the cell's runs to go row by row, left to
        // right, with touching pixels joined into one run.
        EXPECT_EQ(runs, painted) << text;
        const canvas::TextSize size = renderer.extent(font, text);
        EXPECT_EQ(size.width, cell.image.width() - 2 * cell.margin);
      }
    }
  }
}

TEST(TextCells, CourierResolvesToTheProjectsMonospacedFont) {
  const QFont font = platform::MakeQtFont({"Courier", 16, false});
  // QFontInfo tells which font was really matched, while QFont would only repeat the requested
  // family.
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Mono"));
  EXPECT_TRUE(QFontInfo(font).fixedPitch());
  EXPECT_EQ(QFontInfo(platform::MakeQtFont({"MS Sans Serif", 15, true})).family(),
            QStringLiteral("Liberation Sans"));
  EXPECT_EQ(QFontInfo(platform::MakeQtFont({"System", 13, false})).family(),
            QStringLiteral("DejaVu Sans Mono"));
}
