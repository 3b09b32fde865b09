/*
 * Checks CalculateGrid, which reduces pieces along an axis to a smallest and a largest radius per
 * slice, against three references: hand-worked rows, a scan of the pieces at each slice, and a
 * piece-by-piece pass whose results must match to the bit. MakeSet builds the input of each test;
 * RingPieces or seeded random numbers supply the larger sets. Both computed references compare
 * squared radii and take the square root last. The final test reads the timing registry, which it
 * has to clear first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "CalculateGrid.h"
#include "CalculatorConstants.h"
#include "IsAxisPointInside.h"
#include "TimingRegistry.h"
#include "TruncateToInt.h"

namespace {

// Piece fields are listed in the order t0, t1, d, x0, k. Over [t0, t1] the squared radius at x is
// ((x - x0) * k)^2 + d^2, so k = 0 gives a constant radius d. Without axis parameters no slice
// counts as inside the solid.
HyperbolicPieceSet MakeSet(double a, double b, std::vector<HyperbolicPiece> pieces, std::vector<double> axis = {}) {
    HyperbolicPieceSet set;
    set.SetDomain(Point<double, 2>(a, b));
    set.SetAxisParameters(std::move(axis));
    set.pieces = std::move(pieces);
    return set;
}

TEST(CalculateGridTest, SliceTable) {
    struct Row {
        const char* what;
        double a, b, step;
        std::vector<HyperbolicPiece> pieces;
        std::vector<double> axis;
        std::vector<double> x, rmin, rmax;
    };
    // A slice that no piece covers and that is not inside the solid keeps this as rmin and 0 as
    // rmax, so there rmin is above rmax.
    const double none = kNoPieceRadius;
    // In the hyperbola row the first piece gives r2 = (0 - 1)^2 + 1 = 2 at x = 0 and 1 at x = 1,
    // while the second holds radius 3 up to x = 1; hence rmin is sqrt(2), then 1, and rmax is 3 at
    // both. In the last row the slices 0.5 and 1 lie between the axis parameters 0.25 and 1.2, so
    // their rmin is 0 even where a piece of radius 3 covers them.
    const std::vector<Row> rows = {
        {"b < a: no slice", 1, 0, 0.5, {{0, 1, 1, 0, 0}}, {}, {}, {}, {}},
        {"a = b: one slice", 2, 2, 0.5, {{2, 2, 3, 2, 0}}, {}, {2}, {3}, {3}},
        {"b not reached exactly", 0, 1.2, 0.5, {}, {}, {0, 0.5, 1.0}, {none, none, none}, {0, 0, 0}},
        {"closed interval: slices at t0 and t1 covered",
         0,
         2,
         0.5,
         {{0.5, 1.5, 2, 0, 0}},
         {},
         {0, 0.5, 1, 1.5, 2},
         {none, 2, 2, 2, none},
         {0, 2, 2, 2, 0}},
        {"min and max over pieces, hyperbola",
         0,
         2,
         1,
         {{0, 2, 1, 1, 1}, {0, 1, 3, 0, 0}},
         {},
         {0, 1, 2},
         {std::sqrt(2.0), 1, std::sqrt(2.0)},
         {3, 3, std::sqrt(2.0)}},
        {"pieces outside the domain are clamped",
         0,
         1,
         0.5,
         {{-3, -1, 5, 0, 0}, {2, 4, 5, 0, 0}, {-1, 0.2, 7, 0, 0}, {0.9, 9, 4, 0, 0}},
         {},
         {0, 0.5, 1},
         {7, none, 4},
         {7, 0, 4}},
        {"inside the solid: rmin 0, covered or not",
         0,
         2,
         0.5,
         {{0, 0.5, 3, 0, 0}},
         {0.25, 1.2},
         {0, 0.5, 1, 1.5, 2},
         {3, 0, 0, none, none},
         {3, 3, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        const HyperbolicPieceSet set = MakeSet(row.a, row.b, row.pieces, row.axis);
        ProfileGrid grid;
        CalculateGrid(set, row.step, grid);
        // A wrong size has to stop the test here, because the loop below indexes the grid by the
        // expected count.
        ASSERT_EQ(grid.x.size(), row.x.size()) << row.what;
        ASSERT_EQ(grid.rmin.size(), row.x.size()) << row.what;
        ASSERT_EQ(grid.rmax.size(), row.x.size()) << row.what;
        for (std::size_t i = 0; i < row.x.size(); ++i) {
            EXPECT_EQ(grid.x[i], row.x[i]) << row.what << " slice " << i;
            EXPECT_DOUBLE_EQ(grid.rmin[i], row.rmin[i]) << row.what << " slice " << i;
            EXPECT_DOUBLE_EQ(grid.rmax[i], row.rmax[i]) << row.what << " slice " << i;
        }
    }
}

// Each position must equal i * step + a exactly. Adding the step repeatedly would gather rounding
// error over the ten thousand slices and fail the comparison.
TEST(CalculateGridTest, SlicePositionsHaveNoAccumulatedDrift) {
    const HyperbolicPieceSet set = MakeSet(0.1, 1000.1, {});
    ProfileGrid grid;
    CalculateGrid(set, 0.1, grid);
    // Slice 10000 falls on the domain end itself, so whether it is kept depends on rounding; the
    // bound asks only for slices 0 to 9999.
    ASSERT_GE(grid.x.size(), 10000u);
    for (std::size_t i = 0; i < grid.x.size(); ++i) ASSERT_EQ(grid.x[i], static_cast<double>(i) * 0.1 + 0.1) << i;
}

TEST(CalculateGridTest, MatchesAScanOfAllPiecesPerSlice) {
    std::mt19937 random(3);
    // Starts range from -1 to 11 around the domain 0 to 10, so some pieces can hang over either
    // end or miss the domain altogether.
    std::uniform_real_distribution<double> position(-1.0, 11.0), length(0.0, 2.0), value(0.0, 3.0);
    std::vector<HyperbolicPiece> pieces;
    for (int i = 0; i < 500; ++i) {
        const double t0 = position(random);
        pieces.push_back(HyperbolicPiece{t0, t0 + length(random), value(random), position(random),
                                         i % 3 == 0 ? 0.0 : value(random)});
    }
    const HyperbolicPieceSet set = MakeSet(0, 10, pieces, {2.0, 3.5});
    ProfileGrid grid;
    CalculateGrid(set, 0.07, grid);
    for (std::size_t i = 0; i < grid.x.size(); ++i) {
        const double x = grid.x[i];
        // The scan tests x itself against [t0, t1] rather than rounding the ends to slice numbers,
        // which makes it a check on that rounding too.
        double lo = IsAxisPointInside(set, x) ? 0.0 : kNoPieceRadiusSquared, hi = 0.0;
        for (const HyperbolicPiece& p : pieces) {
            if (x < p.t0 || x > p.t1) continue;
            lo = std::min(lo, p.RadiusSquaredAt(x));
            hi = std::max(hi, p.RadiusSquaredAt(x));
        }
        EXPECT_EQ(grid.rmin[i], std::sqrt(lo)) << x;
        EXPECT_EQ(grid.rmax[i], std::sqrt(hi)) << x;
    }
}

// Unlike ==, this tells 0.0 from -0.0 and accepts two NaNs that have the same bits.
bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof(double)) == 0; }

// The grid by the plain pass: each piece in the set's order updates each slice of its range
// first..last (rounded and clamped as the grid rounds them) on its own.
ProfileGrid PlainGrid(const HyperbolicPieceSet& set, double step) {
    ProfileGrid grid;
    const double a = set.domainStart;
    // The position is computed afresh from i and the end is inclusive, so a = b gives one slice
    // and b < a gives none.
    for (int i = 0;; ++i) {
        const double x = static_cast<double>(i) * step + a;
        if (x > set.domainEnd) break;
        grid.x.push_back(x);
        grid.rmin.push_back(IsAxisPointInside(set, x) ? 0.0 : kNoPieceRadiusSquared);
        grid.rmax.push_back(0.0);
    }
    const int n = static_cast<int>(grid.x.size());
    const double inv = 1.0 / step;
    for (const HyperbolicPiece& piece : set.pieces) {
        // Rounding inwards keeps the slices within the closed interval: with a = 0 and step 0.05,
        // a piece from 0.12 to 0.33 scales to 2.4 and 6.6 and covers slices 3 to 6. If last ends
        // up below first, the piece touches no slice.
        const int first = std::max(CeilToInt((piece.t0 - a) * inv), 0);
        const int last = std::min(FloorToInt((piece.t1 - a) * inv), n - 1);
        for (int i = first; i <= last; ++i) {
            const double across = (static_cast<double>(i) * step + a - piece.x0) * piece.k;
            const double r2 = across * across + piece.d * piece.d;
            // Both comparisons are false for a NaN r2, so the slice keeps its values. An infinite
            // r2 can raise rmax but cannot lower rmin.
            if (grid.rmin[i] > r2) grid.rmin[i] = r2;
            if (r2 > grid.rmax[i]) grid.rmax[i] = r2;
        }
    }
    // The square root preserves order, so taking it once per slice at the end picks the same
    // extremes as comparing radii would.
    for (double& value : grid.rmin) value = std::sqrt(value);
    for (double& value : grid.rmax) value = std::sqrt(value);
    return grid;
}

// Pieces along the axis in rings, as a mesh ordered ring by ring gives them: ringCount rings
// of perRing pieces, each ring three slices of the given step further along; in a ring a piece
// starts up to maxShift slices after the ring and covers 0 to maxSlices slices.
std::vector<HyperbolicPiece> RingPieces(double a, double step, int ringCount, int perRing, int maxShift, int maxSlices,
                                        unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> shift(0, maxShift), slices(0, maxSlices);
    std::uniform_real_distribution<double> value(0.0, 3.0), offset(-0.3, 0.3);
    std::vector<HyperbolicPiece> pieces;
    for (int ring = 0; ring < ringCount; ++ring) {
        // The half step, with the offset of at most 0.3 step added below, puts each start 0.2 to
        // 0.8 of a step past a slice, so rounding error cannot change the first slice a piece
        // covers.
        const double ringStart = a + (3.0 * ring + 0.5) * step;
        for (int j = 0; j < perRing; ++j) {
            const double t0 = ringStart + shift(random) * step + offset(random) * step;
            const double t1 = t0 + slices(random) * step + offset(random) * step;
            // With 0 slices drawn and a negative offset, t1 would fall before t0; the max turns
            // that into an interval of zero length, which lies between two slices and covers none.
            pieces.push_back(HyperbolicPiece{t0, std::max(t0, t1), value(random), t0 + offset(random), value(random)});
        }
    }
    return pieces;
}

TEST(CalculateGridTest, EqualsThePlainPassBitForBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* what;
        double a, b, step;
        // The expected count is written out, since the grid and PlainGrid could otherwise agree on
        // a wrong number of slices: 10 / 0.05 is 200 steps, so 201 slices.
        std::size_t slices;
        std::vector<HyperbolicPiece> pieces;
        std::vector<double> axis;
    };
    std::vector<Row> rows;
    // Hundreds of pieces per ring, most of them within one window.
    rows.push_back({"rings of short pieces", 0, 10, 0.05, 201, RingPieces(0, 0.05, 60, 300, 2, 5, 1), {}});
    // Pieces of 0 to 12 slices: shorter than, within and longer than a window.
    rows.push_back({"rings of mixed pieces", 0, 10, 0.05, 201, RingPieces(0, 0.05, 60, 300, 3, 12, 2), {}});
    {
        // The arguments and seed are those of the row before, so the same pieces arrive in another
        // order and the neighbours in the list no longer share a stretch of the axis.
        Row row{"in random order", 0, 10, 0.05, 201, RingPieces(0, 0.05, 60, 300, 3, 12, 2), {}};
        std::mt19937 random(2);
        std::shuffle(row.pieces.begin(), row.pieces.end(), random);
        rows.push_back(row);
    }
    // The rings run up to and past b: windows end at the last slice, pieces are cut there.
    rows.push_back({"pieces at the last slices", 0, 2.0, 0.05, 41, RingPieces(1.5, 0.05, 6, 200, 3, 9, 3), {}});
    rows.push_back(
        {"inside the solid", -1.3, 8.7, 0.05, 201, RingPieces(-1.3, 0.05, 60, 50, 3, 8, 4), {-0.3, 1.2, 2.7, 7.7}});
    // Fewer slices than a window, and exactly as many.
    rows.push_back({"five slices", 0, 0.2, 0.05, 5, RingPieces(-0.1, 0.05, 3, 40, 2, 6, 5), {0.06, 0.12}});
    // 0.37 / 0.05 is 7.4, so the slices are 0 to 7 and the domain end lies between two of them.
    rows.push_back({"eight slices", 0, 0.37, 0.05, 8, RingPieces(-0.1, 0.05, 3, 40, 2, 8, 6), {}});
    {
        // Non-finite fields, alone and among pieces a window takes: an interval from NaN covers
        // the slices from the first on (the rounding makes it INT_MIN, clamped to 0), one to NaN
        // none; NaN in d, x0 or k makes r2 NaN, which no slice takes; k = inf gives inf or NaN.
        Row row{"NaN and infinite fields", 0, 10, 0.05, 201, RingPieces(0, 0.05, 30, 40, 3, 8, 7),
                {0.12, 0.4, 3.0, 4.0}};
        const std::vector<HyperbolicPiece> special = {
            {nan, 0.2, 1.0, 0.0, 0.5},       {nan, 5.0, 0.1, 0.0, 0.0},      {0.3, nan, 1.0, 0.0, 0.0},
            {-inf, 0.31, 0.2, 0.1, 1.0},     {-inf, inf, 2.5, 4.0, 0.1},     {9.8, inf, 0.05, 9.9, 1.0},
            {1.0, 1.3, nan, 1.1, 1.0},       {1.0, 1.3, 0.2, nan, 1.0},      {1.0, 1.3, 0.2, 1.1, nan},
            {2.0, 2.3, 0.1, 2.0, inf},       {2.0, 2.6, 0.1, 2.1, inf},      {1e300, 2e300, 1.0, 0.0, 0.0},
            {-2e300, -1e300, 1.0, 0.0, 0.0}, {-1e300, 1e300, 0.7, 5.0, 0.0}, {2.1, 2.3, inf, 0.0, 0.0},
        };
        // Inserting in rising order leaves special piece i at index 61 * i. The last index, 854,
        // is within the 1200 ring pieces, and a spacing above the 40 pieces of a ring puts each
        // special piece among different neighbours.
        for (std::size_t i = 0; i < special.size(); ++i)
            row.pieces.insert(row.pieces.begin() + static_cast<std::ptrdiff_t>(61 * i), special[i]);
        rows.push_back(row);
    }
    for (const Row& row : rows) {
        const HyperbolicPieceSet set = MakeSet(row.a, row.b, row.pieces, row.axis);
        const ProfileGrid expected = PlainGrid(set, row.step);
        ProfileGrid grid;
        CalculateGrid(set, row.step, grid);
        ASSERT_EQ(expected.x.size(), row.slices) << row.what;
        ASSERT_EQ(grid.x.size(), row.slices) << row.what;
        for (std::size_t i = 0; i < expected.x.size(); ++i) {
            EXPECT_TRUE(SameBits(grid.x[i], expected.x[i])) << row.what << " slice " << i;
            EXPECT_TRUE(SameBits(grid.rmin[i], expected.rmin[i]))
                << row.what << " slice " << i << ": " << grid.rmin[i] << " instead of " << expected.rmin[i];
            EXPECT_TRUE(SameBits(grid.rmax[i], expected.rmax[i]))
                << row.what << " slice " << i << ": " << grid.rmax[i] << " instead of " << expected.rmax[i];
        }
    }
}

TEST(CalculateGridTest, RecordsEachStepTimerOnce) {
    // The registry outlives a single test, so calls made by earlier tests would otherwise be
    // counted here.
    GetTimingRegistry().Clear();
    ProfileGrid grid;
    CalculateGrid(MakeSet(0, 1, {{0, 1, 1, 0, 0}}), 0.25, grid);
    for (const char* name : {"CalculateGrid", "r3a_InitGrid", "r3b_ProcessPieces", "r3c_DistanceSqrt"}) {
        const auto& entries = GetTimingRegistry().GetEntries();
        // The name must be present before the next line dereferences what find returns.
        ASSERT_EQ(entries.count(name), 1u) << name;
        EXPECT_EQ(entries.find(name)->second.count, 1) << name;
    }
}

}  // namespace
