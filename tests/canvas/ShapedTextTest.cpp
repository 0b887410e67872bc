// A name in a script that joins its letters and runs right to left, drawn
// by the platform's fonts as a reader of the script expects: "ليلى" must
// come out as the four letters in their contextual forms, right to left.
// Unicode's Arabic presentation forms give the expected glyphs without any
// shaping: lam initial, yeh medial, lam medial, alef maksura final
// (U+FEDF U+FEF4 U+FEE0 U+FEF0), each drawn alone and laid side by side in
// visual order, from the last to the first.  In a mixed name the Latin
// word keeps its place at the left.
#include "canvas/FontFace.h"
#include "canvas/Image.h"
#include "canvas/TextRenderer.h"
#include "languages/Utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kLayla = "\u0644\u064A\u0644\u0649";
// The same letters in their contextual forms, in visual order (left to right).
const std::u32string kLaylaShown = U"\uFEF0\uFEE0\uFEF4\uFEDF";

// The pixels a text paints, as a picture of `width` x `height`.
canvas::Image Drawn(canvas::FontFace& face, const std::string& text, int width, int height) {
  canvas::Image image(width, height, 0);
  face.draw(text, image, 0, 0, canvas::MakeDeviceColor(0, 0, 0));
  return image;
}

// The characters drawn one by one, each at the pen's place.
canvas::Image DrawnOneByOne(canvas::FontFace& face, const std::u32string& characters, int width, int height) {
  canvas::Image image(width, height, 0);
  int x = 0;
  for (const char32_t c : characters) {
    const std::string one = languages::Utf8Of(std::u32string(1, c));
    face.draw(one, image, x, 0, canvas::MakeDeviceColor(0, 0, 0));
    x += face.width(one);
  }
  return image;
}

// Columns of `image` that hold a painted pixel, counted.
int PaintedColumns(const canvas::Image& image) {
  int columns = 0;
  for (int x = 0; x < image.width(); ++x) {
    bool painted = false;
    for (int y = 0; y < image.height() && !painted; ++y) painted = (image.scanLine(y)[x] >> 24) != 0;
    columns += painted;
  }
  return columns;
}

// True where the platform's fonts have no Arabic: the page's build, whose
// fonts are Latin-1 and whose pages draw no names, skips; any other build
// in CI fails, since its projector must draw every student's name.
bool NoArabicFont(const canvas::Image& drawn) {
  if (PaintedColumns(drawn) != 0) return false;
#ifndef __EMSCRIPTEN__
  const char* ci = std::getenv("CI");
  if (ci != nullptr && std::string(ci) == "true") ADD_FAILURE() << "no font of this platform has Arabic's letters";
#endif
  return true;
}

}  // namespace

TEST(ShapedTextTest, AnArabicNameStandsJoinedAndRightToLeft) {
  for (const bool bold : {false, true}) {
    SCOPED_TRACE(bold ? "bold" : "regular");
    const std::unique_ptr<canvas::FontFace> face = canvas::FontFace::Open({"Courier", 24, bold});
    ASSERT_NE(face, nullptr);
    const int width = 12 * face->height(), height = 2 * face->height();
    const canvas::Image expected = DrawnOneByOne(*face, kLaylaShown, width, height);
    if (NoArabicFont(expected)) GTEST_SKIP() << "no font of this platform has Arabic's letters";
    const canvas::Image shaped = Drawn(*face, kLayla, width, height);
    EXPECT_EQ(face->width(kLayla), face->width(languages::Utf8Of(kLaylaShown))) << "the joined forms' width";
    EXPECT_TRUE(shaped == expected) << "the name as its joined letters, right to left";
    // The isolated letters left to right are something else: the test tells them apart.
    const canvas::Image isolated = DrawnOneByOne(*face, languages::CodePoints(kLayla), width, height);
    EXPECT_FALSE(isolated == expected);
  }
}

TEST(ShapedTextTest, AMixedNameKeepsItsLatinWordAtTheLeft) {
  const std::unique_ptr<canvas::FontFace> face = canvas::FontFace::Open({"Courier", 24, false});
  const int width = 16 * face->height(), height = 2 * face->height();
  const std::string ali = "Ali ";
  // "Ali علي": the Latin word, a blank, then ayn, lam, yeh right to left:
  // yeh final, lam medial, ayn initial from the left.
  const std::u32string shown = U"Ali \uFEF2\uFEE0\uFECB";
  const canvas::Image expected = DrawnOneByOne(*face, shown, width, height);
  if (NoArabicFont(DrawnOneByOne(*face, U"\uFECB", width, height)))
    GTEST_SKIP() << "no font of this platform has Arabic's letters";
  EXPECT_TRUE(Drawn(*face, "Ali \u0639\u0644\u064A", width, height) == expected);
}

// The canvas puts a fixed-pitch font's texts together from single glyphs;
// a name that must be shaped is drawn whole, also in a fixed-pitch font
// whose Arabic glyphs have its fixed advance ("System").
TEST(ShapedTextTest, TheCanvasDrawsANameToBeShapedWhole) {
  for (const char* faceName : {"Courier", "System"}) {
    SCOPED_TRACE(faceName);
    const canvas::FontSpec spec{faceName, 24, false};
    const std::unique_ptr<canvas::FontFace> face = canvas::FontFace::Open(spec);
    canvas::TextRenderer renderer;
    const canvas::TextCell& cell = renderer.cell(spec, kLayla, canvas::MakeDeviceColor(0, 0, 0), false, 0);
    canvas::Image whole(cell.image.width(), cell.image.height(), 0);
    face->draw(kLayla, whole, cell.margin, cell.margin, canvas::MakeDeviceColor(0, 0, 0));
    if (NoArabicFont(whole)) GTEST_SKIP() << "no font of this platform has Arabic's letters";
    EXPECT_TRUE(cell.image == whole) << "the canvas's text as the font draws it whole";
  }
}
