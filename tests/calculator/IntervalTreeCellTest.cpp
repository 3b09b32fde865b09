#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CalculatorTestSupport.h"
#include "IntervalTreeCell.h"

namespace {

std::vector<HyperbolicPiece> RandomPieces(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> position(-2.0, 6.0), length(0.0, 3.0), value(0.0, 2.0);
  std::vector<HyperbolicPiece> pieces;
  for (int i = 0; i < count; ++i) {
    const double t0 = position(random);
    const double t1 = i % 5 == 0 ? t0 : t0 + length(random);  // some of no length
    const double k = i % 3 == 0 ? 0.0 : value(random);        // some constant
    pieces.push_back(HyperbolicPiece{t0, t1, value(random), position(random), k});
  }
  return pieces;
}

TEST(IntervalTreeCellTest, ResizeAndSetMakeACellThatScansLikeThePlainLoop) {
  // One cell reused for every row: each Resize replaces the arrays of the previous one (larger
  // and smaller), and Set fills them in any order. Counts below, at and above the scan's lane
  // width of 8.
  const std::vector<int> counts = {3, 19, 0, 8, 64, 1};
  IntervalTreeCell<double> cell;
  unsigned seed = 7;
  for (int count : counts) {
    SCOPED_TRACE(count);
    const std::vector<HyperbolicPiece> pieces = RandomPieces(count, seed++);
    cell.Resize(count);
    EXPECT_EQ(cell.count, count);
    EXPECT_EQ(cell.capacity, count);
    for (int i = count - 1; i >= 0; --i) cell.Set(i, pieces[i]);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(cell.t0[i], pieces[i].t0);
      EXPECT_EQ(cell.t1[i], pieces[i].t1);
      EXPECT_EQ(cell.d[i], pieces[i].d);
      EXPECT_EQ(cell.x0[i], pieces[i].x0);
      EXPECT_EQ(cell.k[i], pieces[i].k);
    }
    // Queries between, at and beyond the pieces' ends.
    std::vector<double> xs;
    for (int i = 0; i <= 100; ++i) xs.push_back(-3.0 + 0.1 * i);
    for (const HyperbolicPiece& p : pieces) xs.insert(xs.end(), {p.t0, p.t1});
    for (double x : xs) {
      const Point<double, 2> got = cell.MinMaxAt(x);
      const Point<double, 2> expected = calculator_test::ScanPieces(pieces, x);
      EXPECT_EQ(got[0], expected[0]) << x;
      EXPECT_EQ(got[1], expected[1]) << x;
    }
  }
}

}  // namespace
