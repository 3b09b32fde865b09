/*
 * Compares the grid built through the interval tree with two other routes to the same values: a
 * plain scan of the pieces at each slice, and InitGridAndProcessPieces on the same set. Results
 * are compared exactly, not within a tolerance. The timing registry is read before and after the
 * tree route to see that each of its two timers counted one run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CalculateGrid.h"
#include "CalculatorConstants.h"
#include "CalculatorTestSupport.h"
#include "InitGridFromIntervalTree.h"
#include "IsAxisPointInside.h"
#include "TimingRegistry.h"

namespace {

// A timer without an entry counts as 0, so the first use of a name also shows as an increase of
// one.
int TimingCount(const std::string& name) {
    const TimingRegistry::Entries& entries = GetTimingRegistry().GetEntries();
    const auto it = entries.find(name);
    return it == entries.end() ? 0 : it->second.count;
}

// The fixed seed repeats the same draws on each run with the same library. Starts reach 1 beyond
// either end of the domain, so some pieces lie partly or wholly outside it.
std::vector<HyperbolicPiece> RandomPieces(double a, double b, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> position(a - 1.0, b + 1.0), value(0.0, 3.0);
    std::exponential_distribution<double> length(1.0);  // many short pieces, a few long ones
    std::vector<HyperbolicPiece> pieces;
    for (int i = 0; i < count; ++i) {
        const double t0 = position(random);
        // Every seventh piece, from the first on, has no length and contains x only when x equals
        // t0.
        const double t1 = i % 7 == 0 ? t0 : t0 + length(random);
        pieces.push_back(HyperbolicPiece{t0, t1, value(random), position(random), value(random)});
    }
    return pieces;
}

TEST(InitGridFromIntervalTreeTest, EverySliceEqualsAScanOfAllPieces) {
    struct Row {
        const char* what;
        double a, b, step;
        std::vector<HyperbolicPiece> pieces;
        std::vector<double> axis;
        // Slices run from a in whole steps while they stay within b: 9.2 / 0.07 is about 131.4,
        // which gives 132 with the one at a. A domain with b below a gives none.
        std::size_t slices;
    };
    const std::vector<Row> rows = {
        {"many pieces, two stretches inside",
         -1.3,
         7.9,
         0.07,
         RandomPieces(-1.3, 7.9, 700, 3),
         {1.05, 2.55, 4.01, 4.33},
         132},
        {"few pieces, gaps without material", 0.3, 5.2, 0.11, RandomPieces(0.3, 5.2, 9, 5), {}, 45},
        {"pieces longer than the domain",
         2.0,
         3.0,
         0.1,
         {{-5.0, 9.0, 1.5, 2.2, 0.3}, {1.0, 3.5, 0.5, 0.0, 0.0}, {2.45, 2.45, 4.0, 0.0, 1.0}},
         {2.15, 2.75},
         11},
        {"no pieces", 0.0, 1.0, 0.25, {}, {0.4, 0.6}, 5},
        {"one slice", 4.0, 4.0, 0.5, {{3.0, 5.0, 1.0, 4.5, 2.0}}, {}, 1},
        {"no slice", 4.0, 3.0, 0.5, {{3.0, 5.0, 1.0, 4.5, 2.0}}, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HyperbolicPieceSet set;
        set.SetDomain(Point<double, 2>(row.a, row.b));
        set.SetAxisParameters(row.axis);
        for (const HyperbolicPiece& piece : row.pieces) set.AddPiece(piece);

        // Counts add up over the rows, so the checks compare with the values from before the call.
        const int treeTimings = TimingCount(kTimerInitIntervalTree);
        const int pieceTimings = TimingCount(kTimerProcessPieces);
        ProfileGrid grid;
        InitGridFromIntervalTree(set, row.step, grid);
        EXPECT_EQ(TimingCount(kTimerInitIntervalTree), treeTimings + 1);
        EXPECT_EQ(TimingCount(kTimerProcessPieces), pieceTimings + 1);

        // The sizes must hold before the loop below indexes the arrays.
        ASSERT_EQ(grid.x.size(), row.slices);
        ASSERT_EQ(grid.rmin.size(), row.slices);
        ASSERT_EQ(grid.rmax.size(), row.slices);
        for (std::size_t i = 0; i < row.slices; ++i) {
            // The position is computed from the index, not by adding steps up, because the exact
            // comparison would fail on accumulated rounding.
            const double x = static_cast<double>(i) * row.step + row.a;
            ASSERT_EQ(grid.x[i], x) << i;
            const Point<double, 2> scan = calculator_test::ScanPieces(row.pieces, x);
            // Where the axis point lies inside, the inner radius is 0 whatever the pieces say; the
            // outer one still comes from the scan.
            EXPECT_EQ(grid.rmin[i], IsAxisPointInside(set, x) ? 0.0 : scan[0]) << x;
            EXPECT_EQ(grid.rmax[i], scan[1]) << x;
        }

        // The same squared values as the grid's own steps r3a and r3b.
        ProfileGrid direct;
        InitGridAndProcessPieces(set, row.step, direct);
        EXPECT_EQ(grid.x, direct.x);
        EXPECT_EQ(grid.rmin, direct.rmin);
        EXPECT_EQ(grid.rmax, direct.rmax);
    }
}

}  // namespace
