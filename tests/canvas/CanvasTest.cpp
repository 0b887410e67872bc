// Pixel rules of the canvas: fills and ellipses exclude their right and
// bottom edges, lines leave out their end point, polygons fill odd-even,
// nothing is anti-aliased, and changes are recorded for repainting.
#include "canvas/Canvas.h"
#include "canvas/TextRenderer.h"
#include "support/KernelFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <set>

using canvas::Canvas;
using canvas::DeviceColor;
using canvas::MakeDeviceColor;

namespace {

constexpr DeviceColor kRed = MakeDeviceColor(255, 0, 0);
constexpr DeviceColor kBlue = MakeDeviceColor(0, 0, 255);
constexpr DeviceColor kWhite = canvas::kWhite;

// Gathers each matching pixel as an (x, y) pair by scanning the whole canvas. A set compares
// exactly with an expected set and answers whether a given point was painted, which a colour count
// alone can't tell.
std::set<std::pair<int, int>> PixelsOf(const Canvas& canvas, DeviceColor color) {
  std::set<std::pair<int, int>> found;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.pixel(x, y) == color) found.insert({x, y});
  return found;
}

}  // namespace

TEST(Canvas, FillRectExcludesRightAndBottomEdges) {
  Canvas canvas(40, 40);
  canvas.brushColor = kRed;
  canvas.fillRect(10, 20, 15, 23);
  // FromCorners takes its corners inclusive while fillRect excludes its right and bottom, so 15
  // and 23 become 14 and 22 here.
  EXPECT_EQ(ChangedArea(canvas, kWhite), canvas::Rect::FromCorners(10, 20, 14, 22));
  // The changed area is only a bounding box, which a fill with holes would also match; the count
  // of 5 columns by 3 rows rules that out.
  EXPECT_EQ(CountColor(canvas, kRed), 5 * 3);
}

// A line from one point to another, with expectedCount the larger of the two coordinate distances:
// (10,10) to (30,20) takes 20 steps and so paints 20 pixels.
struct LineCase {
  int x1, y1, x2, y2;
  int expectedCount;
};

class CanvasLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CanvasLine, PaintsEveryStepButTheEndPoint) {
  const LineCase c = GetParam();
  Canvas canvas(100, 100);
  canvas.penColor = kRed;
  canvas.polyline(c.x1, c.y1, c.x2, c.y2);
  const auto pixels = PixelsOf(canvas, kRed);
  EXPECT_EQ(static_cast<int>(pixels.size()), c.expectedCount);
  // For the case whose ends coincide, start and end are the same pixel and it must stay unpainted,
  // so the start check applies only when something is drawn.
  if (c.expectedCount > 0) {
    EXPECT_TRUE(pixels.count({c.x1, c.y1})) << "start point painted";
  }
  EXPECT_FALSE(pixels.count({c.x2, c.y2})) << "end point left out";
  // One pixel per step along the major axis: no gaps, no doubles.
  std::set<int> majors;
  // A tie counts as x-major. For (30,40) to (20,10) the distances are 10 and 30, so rows are
  // collected, 40 up to 11.
  const bool xMajor = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
  for (const auto& p : pixels) majors.insert(xMajor ? p.first : p.second);
  // Two pixels in one column (or row, when y is the major axis) would collapse into one entry and
  // make this set smaller than the set of pixels.
  EXPECT_EQ(majors.size(), pixels.size());
}

INSTANTIATE_TEST_SUITE_P(Lines, CanvasLine,
                         ::testing::Values(LineCase{10, 10, 20, 10, 10},    // horizontal
                                           LineCase{20, 10, 10, 10, 10},    // leftwards
                                           LineCase{10, 10, 10, 30, 20},    // vertical
                                           LineCase{10, 10, 30, 20, 20},    // shallow
                                           LineCase{30, 40, 20, 10, 30},    // steep, upwards
                                           LineCase{5, 5, 5, 5, 0}));      // a point: nothing

TEST(Canvas, DiagonalLineRunsThroughTheExactDiagonal) {
  Canvas canvas(50, 50);
  canvas.penColor = kRed;
  canvas.polyline(0, 0, 10, 10);
  // The end point (10,10) is left out, so i stops at 9; the count that follows shows that nothing
  // beside the diagonal was painted.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(canvas.pixel(i, i), kRed) << i;
  EXPECT_EQ(CountColor(canvas, kRed), 10);
}

TEST(Canvas, LinePixelsLieAtTheRoundedDistanceFromTheStart) {
  // Step i of a line from (x1, y1) lies i steps along its major axis and
  // i * minor / steps across, rounded with halves away from the start, also
  // for lines that start or end off the canvas.
  std::mt19937 random(3);
  for (int n = 0; n < 400; ++n) {
    // Starts range over x from -30 to 89 and y from -30 to 69, so on a 60 by 40 canvas lines begin
    // beyond every side. The fixed seed makes a failure repeatable.
    const int x1 = static_cast<int>(random() % 120) - 30, y1 = static_cast<int>(random() % 100) - 30;
    const int x2 = static_cast<int>(random() % 120) - 30, y2 = static_cast<int>(random() % 100) - 30;
    Canvas canvas(60, 40);
    canvas.penColor = kRed;
    canvas.polyline(x1, y1, x2, y2);
    std::set<std::pair<int, int>> expected;
    const int dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < steps; ++i) {
      const int major = i * (xMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1));
      // Adding steps before dividing by 2 * steps rounds to the nearest integer. With dx = 4 and
      // dy = 2, i = 1 gives (4 + 4) / 8 = 1, so the exact half goes away from the start.
      // Magnitudes are used and the sign is applied afterwards, so a dy of -2 gives -1 rather than
      // rounding the other way. When both ends coincide, steps is 0 and the loop never reaches
      // this division.
      const int across = (2 * i * std::abs(xMajor ? dy : dx) + steps) / (2 * steps);
      const int minor = across * (xMajor ? (dy < 0 ? -1 : 1) : (dx < 0 ? -1 : 1));
      const int x = x1 + (xMajor ? major : minor), y = y1 + (xMajor ? minor : major);
      // Points off the canvas are dropped only after their place is worked out from the true
      // start, so clipping must not shift the visible pixels of a line.
      if (x >= 0 && y >= 0 && x < 60 && y < 40) expected.insert({x, y});
    }
    ASSERT_EQ(PixelsOf(canvas, kRed), expected) << x1 << "," << y1 << " to " << x2 << "," << y2;
  }
}

TEST(Canvas, ClearPenDrawsNoLine) {
  Canvas canvas(20, 20);
  canvas.penColor = kRed;
  canvas.penStyle = canvas::PenStyle::Clear;
  canvas.polyline(0, 0, 19, 19);
  EXPECT_EQ(CountColor(canvas, kRed), 0);
}

TEST(Canvas, FarAwayLineEndsDrawOnlyTheVisiblePart) {
  // The shadow lines of the scene reach past the window; a point mapped from
  // far away becomes 2147483647.  The visible part must still be right.
  Canvas canvas(100, 100);
  canvas.penColor = kRed;
  // The distance between these ends is 3147483647, more than an int holds, so neither the
  // difference nor a product with it may be computed in int. Row 50 is crossed completely, hence
  // one pixel in each of the 100 columns.
  canvas.polyline(-1000000000, 50, INT_MAX, 50);
  EXPECT_EQ(CountColor(canvas, kRed), 100);
  for (int x = 0; x < 100; ++x) EXPECT_EQ(canvas.pixel(x, 50), kRed);
  Canvas other(100, 100);
  other.penColor = kRed;
  other.polyline(50, 50, INT_MAX, INT_MAX);  // a diagonal from the middle outwards
  EXPECT_EQ(other.pixel(50, 50), kRed);
  EXPECT_EQ(other.pixel(99, 99), kRed);
  EXPECT_EQ(CountColor(other, kRed), 50);
}

TEST(Canvas, PolygonFillsPixelsWhoseCentreIsInside) {
  Canvas canvas(40, 40);
  canvas.brushColor = kRed;
  // Without an outline only the fill is measured; a pen would also paint points such as (20,15),
  // which lie outside the filled columns 10 to 19 and rows 10 to 14.
  canvas.penStyle = canvas::PenStyle::Clear;
  const canvas::Point square[] = {{10, 10}, {20, 10}, {20, 15}, {10, 15}};
  canvas.polygon(square, 4);
  EXPECT_EQ(ChangedArea(canvas, kWhite), canvas::Rect::FromCorners(10, 10, 19, 14));
  EXPECT_EQ(CountColor(canvas, kRed), 50);
}

TEST(Canvas, PolygonUsesTheAlternateRule) {
  // A five-pointed star drawn in one stroke: its centre pentagon is covered
  // twice and so stays empty under the alternate rule.
  Canvas canvas(100, 100);
  canvas.brushColor = kRed;
  canvas.penStyle = canvas::PenStyle::Clear;
  // The order of the points makes the edges cross. On row 55 they cut at about x = 26, 34, 66 and
  // 74, so two lie left of x = 50 and the centre is outside. On row 88 the cuts are near 23, 30,
  // 70 and 77, so x = 25 has one to its left and is filled.
  const canvas::Point star[] = {{50, 5}, {79, 95}, {2, 37}, {98, 37}, {21, 95}};
  canvas.polygon(star, 5);
  EXPECT_EQ(canvas.pixel(50, 55), kWhite) << "centre, inside twice";
  EXPECT_EQ(canvas.pixel(50, 20), kRed) << "top point";
  EXPECT_EQ(canvas.pixel(25, 88), kRed) << "lower left point";
}

TEST(Canvas, PolygonOutlineUsesThePen) {
  Canvas canvas(40, 40);
  canvas.brushColor = kRed;
  canvas.penColor = kBlue;
  const canvas::Point square[] = {{10, 10}, {20, 10}, {20, 15}, {10, 15}};
  canvas.polygon(square, 4);
  // The fill ends at (19,14), so a blue (20,15) can only come from the outline, which runs through
  // the given points themselves.
  for (const auto& corner : {std::pair{10, 10}, {20, 10}, {20, 15}, {10, 15}}) {
    EXPECT_EQ(canvas.pixel(corner.first, corner.second), kBlue);
  }
  EXPECT_EQ(canvas.pixel(15, 12), kRed);
}

struct EllipseCase {
  int left, top, right, bottom;
  int expectedPixels;  // 0: not checked
};

class CanvasEllipse : public ::testing::TestWithParam<EllipseCase> {};

TEST_P(CanvasEllipse, FillsExactlyItsBoxWithoutRightAndBottomEdges) {
  const EllipseCase c = GetParam();
  Canvas canvas(200, 200);
  canvas.brushColor = kRed;
  canvas.penColor = kBlue;
  canvas.ellipse(c.left, c.top, c.right, c.bottom);
  // The box must be reached on all four sides: an ellipse from 10 to 51 across has to touch
  // columns 10 and 50.
  EXPECT_EQ(ChangedArea(canvas, kWhite), canvas::Rect::FromCorners(c.left, c.top, c.right - 1, c.bottom - 1));
  if (c.expectedPixels > 0) {
    // Rim and inside have different colours, so both are added to get the whole shape: a 4 by 4
    // box without its corners gives 12.
    EXPECT_EQ(CountColor(canvas, kRed) + CountColor(canvas, kBlue), c.expectedPixels);
  }
  // Symmetric about both axes of its box.
  for (int y = c.top; y < c.bottom; ++y) {
    for (int x = c.left; x < c.right; ++x) {
      const bool here = canvas.pixel(x, y) != kWhite;
      // The mirror of x is left + right - 1 - x because right is excluded: in the box from 20 to
      // 24, column 20 pairs with 23. With the odd width from 10 to 51, column 30 is its own
      // mirror.
      EXPECT_EQ(here, canvas.pixel(c.left + c.right - 1 - x, y) != kWhite) << x << "," << y;
      EXPECT_EQ(here, canvas.pixel(x, c.top + c.bottom - 1 - y) != kWhite) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ellipses, CanvasEllipse,
                         ::testing::Values(EllipseCase{90, 45, 110, 55, 0},  // radii 10 and 5
                                           EllipseCase{20, 20, 24, 24, 12},  // radius 2: corners cut
                                           EllipseCase{20, 20, 22, 22, 4},   // radius 1: a 2x2 block
                                           EllipseCase{50, 50, 100, 100, 0}, // radius 25
                                           EllipseCase{10, 10, 51, 30, 0})); // odd width

TEST(Canvas, EllipseOutlineIsTheRimInThePenColour) {
  Canvas canvas(100, 100);
  canvas.brushColor = kRed;
  canvas.penColor = kBlue;
  canvas.ellipse(30, 30, 70, 70);
  EXPECT_EQ(canvas.pixel(50, 30), kBlue);  // top of the rim
  EXPECT_EQ(canvas.pixel(30, 50), kBlue);  // left
  EXPECT_EQ(canvas.pixel(69, 50), kBlue);  // right, inside the excluded edge
  EXPECT_EQ(canvas.pixel(50, 69), kBlue);  // bottom
  EXPECT_EQ(canvas.pixel(50, 50), kRed);   // inside
  // Together with the blue pixel at x = 30 this shows that the rim is one pixel thick here.
  EXPECT_EQ(canvas.pixel(31, 50), kRed);   // just inside the rim
}

TEST(Canvas, TextIsDrawnWithoutAntiAliasing) {
  Canvas canvas(200, 60);
  canvas.font = {"Courier", 16, true};
  canvas.fontColor = kBlue;
  canvas.brushColor = kRed;
  canvas.textOut(5, 5, "Korbalind");
  // The extent depends on the font, so it is measured with the same font the text was drawn in;
  // the changed area must match it exactly.
  const canvas::TextSize size = canvas.textExtent("Korbalind");
  EXPECT_GT(size.width, 0);
  EXPECT_GT(size.height, 0);
  EXPECT_EQ(ChangedArea(canvas, kWhite), (canvas::Rect{5, 5, size.width, size.height}));
  // Needed beside the sum below, which a plain red box without any glyphs would also satisfy.
  EXPECT_GT(CountColor(canvas, kBlue), 20) << "glyphs drawn";
  EXPECT_EQ(CountColor(canvas, kBlue) + CountColor(canvas, kRed), size.width * size.height)
      << "only glyph and background colours, no blended pixels";
}

TEST(Canvas, TransparentTextLeavesThePixelsAroundTheGlyphs) {
  Canvas canvas(200, 60);
  canvas.font = {"Courier", 16, false};
  canvas.fontColor = kBlue;
  canvas.brushStyle = canvas::BrushStyle::Clear;
  canvas.textOut(5, 5, "Korbalind");
  EXPECT_GT(CountColor(canvas, kBlue), 20);
  // The whole canvas is counted, so a background painted in any colour other than white or blue,
  // or a blended glyph edge, would make the sum fall short.
  EXPECT_EQ(CountColor(canvas, kBlue) + CountColor(canvas, kWhite), 200 * 60);
}

TEST(Canvas, RecordsOnlyWhatChanged) {
  Canvas canvas(400, 400);
  // Empties the record first, so that what is taken later stems from the line alone.
  canvas.takeDirty();
  canvas.penColor = kRed;
  canvas.polyline(0, 0, 399, 399);
  const canvas::Region changed = canvas.takeDirty();
  const auto recorded = [&](int x, int y) {
    return std::any_of(changed.begin(), changed.end(), [&](const canvas::Rect& r) { return r.contains({x, y, 1, 1}); });
  };
  for (int i = 0; i < 399; ++i) EXPECT_TRUE(recorded(i, i));
  long long area = 0;
  // Overlapping rectangles are counted more than once, so the sum is never below the area really
  // covered and the limit of 40000 is a strict one.
  for (const canvas::Rect& r : changed) area += static_cast<long long>(r.width) * r.height;
  EXPECT_LT(area, 400 * 400 / 4) << "a diagonal does not dirty its whole bounding box";
  EXPECT_TRUE(canvas.takeDirty().empty()) << "handed over once";
}

TEST(Canvas, ChangesSinceACountAreToldWithoutHandingThemOver) {
  Canvas canvas(400, 300);
  const std::uint64_t start = canvas.changeCount();
  EXPECT_TRUE(canvas.changedSince(start).empty()) << "nothing drawn since";
  canvas.penColor = kRed;
  canvas.polyline(10, 10, 390, 290);
  // Marks the point between the two drawings, so the later query can separate the rectangle from
  // the line.
  const std::uint64_t afterLine = canvas.changeCount();
  canvas.brushColor = kBlue;
  canvas.fillRect(200, 20, 230, 40);
  const auto covers = [](const canvas::Region& region, int x, int y) {
    return std::any_of(region.begin(), region.end(), [&](const canvas::Rect& r) { return r.contains({x, y, 1, 1}); });
  };
  const canvas::Region all = canvas.changedSince(start);
  // The integer division drops the fraction while the line rounds: at i = 38 this asks for row 30
  // where the line paints row 31. The check therefore relies on recorded areas being coarser than
  // single pixels.
  for (int i = 10; i < 390; i += 7) EXPECT_TRUE(covers(all, i, 10 + (i - 10) * 280 / 380)) << i;
  EXPECT_TRUE(covers(all, 215, 30));
  const canvas::Region last = canvas.changedSince(afterLine);
  EXPECT_TRUE(covers(last, 215, 30));
  // The point (20,17) is on the line, since 10 * 280 / 380 is about 7.4, and it lies far from the
  // rectangle, so it would show up only if the earlier change were reported again.
  EXPECT_FALSE(covers(last, 20, 17)) << "the line came before";
  for (const canvas::Rect& r : all) EXPECT_TRUE(canvas.image().rect().contains(r));
  // Asking with changedSince must leave the record that takeDirty hands over untouched, so both
  // ways of following changes can be used on one canvas.
  EXPECT_FALSE(canvas.takeDirty().empty()) << "the window's changes are still there";
}

TEST(Canvas, CopyRectOutsideTheImageIsBlack) {
  Canvas canvas(10, 10);
  // Both corners are inclusive, giving 10 by 10 pixels. Only source columns and rows 5 to 9 exist,
  // so the copy has canvas content at 0 to 4 and black from 5 on.
  const canvas::Image copy = canvas.copyRect(5, 5, 14, 14);
  ASSERT_EQ(copy.width(), 10);
  ASSERT_EQ(copy.height(), 10);
  EXPECT_EQ(copy.pixel(0, 0), 0xFFFFFFFFu);
  // This pixel comes from (14,14), outside the source; black is 0xFF000000 here, not a plain zero.
  EXPECT_EQ(copy.pixel(9, 9), 0xFF000000u);
}
