// The fonts built into the page: each face the program names opens its own
// family and weight, and draws as its metrics say.
#include "canvas/FontFace.h"

#include <gtest/gtest.h>

namespace {

// Pixels a text covers, drawn black on white.
int Ink(canvas::FontFace& face, const std::string& text) {
  canvas::Image image(face.width(text) + 20, face.height() + 20, canvas::ToPixel(canvas::kWhite));
  face.draw(text, image, 10, 10, canvas::kBlack);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) == canvas::ToPixel(canvas::kBlack);
  return ink;
}

}  // namespace

TEST(WebFontTest, EveryFaceAndWeightIsAFontOfItsOwn) {
  const std::string text = "Korbalind t = 109.4 d";
  for (const char* face : {"Courier", "System", "MS Sans Serif"}) {
    SCOPED_TRACE(face);
    const auto regular = canvas::FontFace::Open({face, 16, false});
    const auto bold = canvas::FontFace::Open({face, 16, true});
    EXPECT_GT(Ink(*bold, text), Ink(*regular, text) * 11 / 10) << "bold strokes are thicker";
    EXPECT_GT(regular->height(), 16);
    EXPECT_LT(regular->height(), 24);
    int advances = 0;
    for (const char c : text) advances += regular->advance(static_cast<unsigned char>(c));
    EXPECT_EQ(regular->width(text), advances);
  }
  // Courier and System are fixed-pitch families, MS Sans Serif is not; and
  // they are three families, not one.
  const auto courier = canvas::FontFace::Open({"Courier", 16, false});
  const auto system = canvas::FontFace::Open({"System", 16, false});
  const auto sans = canvas::FontFace::Open({"MS Sans Serif", 16, false});
  EXPECT_TRUE(courier->fixedPitch());
  EXPECT_TRUE(system->fixedPitch());
  EXPECT_FALSE(sans->fixedPitch());
  EXPECT_NE(Ink(*courier, "Korbalind"), Ink(*system, "Korbalind"));
}

TEST(WebFontTest, LatinOneIsDrawnAndAFaceItLacksFallsBackToCourier) {
  const auto courier = canvas::FontFace::Open({"Courier", 16, false});
  EXPECT_GT(Ink(*courier, "\xE4\xF6\xFC\xDF\xE9\xF1"), 0) << "ä ö ü ß é ñ";
  const auto unknown = canvas::FontFace::Open({"Times", 16, false});
  EXPECT_EQ(Ink(*unknown, "Korbalind"), Ink(*courier, "Korbalind"));
}
