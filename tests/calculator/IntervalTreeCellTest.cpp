#include <gtest/gtest.h>

#include <algorithm>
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

TEST(IntervalTreeCellTest, TheFloatInstanceScansInFloat) {
    // The float cell starts from the float no-material value and computes in float.
    IntervalTreeCell<float> cell;
    cell.Resize(0);
    EXPECT_EQ(cell.MinMaxAt(1.0f)[0], 3.4028235e37f);
    EXPECT_EQ(cell.MinMaxAt(1.0f)[1], 0.0f);
    const std::vector<HyperbolicPiece> pieces = RandomPieces(21, 11);
    cell.Resize(static_cast<int>(pieces.size()));
    for (int i = 0; i < cell.capacity; ++i) cell.Set(i, pieces[i]);
    for (int step = 0; step <= 80; ++step) {
        const float x = -2.0f + 0.1f * static_cast<float>(step);
        float lo = 3.4028235e37f, hi = 0.0f;
        for (const HyperbolicPiece& p : pieces) {
            const float t0 = static_cast<float>(p.t0), t1 = static_cast<float>(p.t1);
            if (t0 > x || x > t1) continue;
            const float d = static_cast<float>(p.d);
            const float across = (x - static_cast<float>(p.x0)) * static_cast<float>(p.k);
            const float r2 = d * d + across * across;
            lo = std::min(lo, r2);
            hi = std::max(hi, r2);
        }
        EXPECT_EQ(cell.MinMaxAt(x)[0], lo) << x;
        EXPECT_EQ(cell.MinMaxAt(x)[1], hi) << x;
    }
}

}  // namespace
