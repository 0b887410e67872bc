// The queue of shape spans: settling must give, piece by piece, what painting
// every span in turn gives, with each pixel written at most once.
#include "canvas/SpanQueue.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

using canvas::SpanQueue;

namespace {

constexpr int kRows = 5, kColumns = 48;
using Picture = std::array<std::array<canvas::Pixel, kColumns>, kRows>;
constexpr canvas::Pixel kUntouched = 0x12345678;  // no span paints this value

}  // namespace

TEST(SpanQueue, PiecesPaintWhatEverySpanInTurnPaints) {
  std::mt19937 random(7);
  const canvas::Pixel colours[] = {0xffffffff, 0xff000000, 0xffc4c4c4, 0xfffcfc48};
  SpanQueue queue;
  for (int batch = 0; batch < 500; ++batch) {
    Picture expected, settled;
    for (auto& row : expected) row.fill(kUntouched);
    settled = expected;
    const int count = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < count; ++i) {
      const int y = static_cast<int>(random() % kRows);
      int x0 = static_cast<int>(random() % kColumns), x1 = static_cast<int>(random() % kColumns);
      if (x0 > x1) std::swap(x0, x1);
      if (random() % 3 == 0) x1 = x0;  // single pixels, as lines give them
      const canvas::Pixel value = colours[random() % 4];
      queue.add(y, x0, x1, value);
      for (int x = x0; x <= x1; ++x) expected[y][x] = value;
    }
    std::array<std::array<int, kColumns>, kRows> writes{};
    int lastRow = -1;
    for (const SpanQueue::Span& piece : queue.settle()) {
      ASSERT_GE(piece.y, lastRow) << "pieces come row by row from the top";
      lastRow = piece.y;
      ASSERT_LE(piece.x0, piece.x1);
      for (int x = piece.x0; x <= piece.x1; ++x) {
        settled[piece.y][x] = piece.value;
        ++writes[piece.y][x];
      }
    }
    ASSERT_EQ(settled, expected) << "batch " << batch;
    for (const auto& row : writes)
      for (const int n : row) ASSERT_LE(n, 1) << "a pixel written twice in batch " << batch;
    ASSERT_TRUE(queue.empty());
  }
}

TEST(SpanQueue, ErasingAndRedrawingAShapeLeavesOnlyItsEdgesChanging) {
  SpanQueue queue;
  queue.add(3, 10, 30, 0xffffffff);  // the old shadow row painted over in white
  queue.add(3, 11, 31, 0xffc4c4c4);  // the new one, a pixel further on
  queue.add(3, 11, 11, 0xff000000);  // and its edge line
  const auto& pieces = queue.settle();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ((std::array{pieces[0].x0, pieces[0].x1}), (std::array{11, 11}));
  EXPECT_EQ((std::array{pieces[1].x0, pieces[1].x1}), (std::array{12, 31}));
  EXPECT_EQ((std::array{pieces[2].x0, pieces[2].x1}), (std::array{10, 10}));
  EXPECT_EQ(pieces[2].value, 0xffffffffu);
}
