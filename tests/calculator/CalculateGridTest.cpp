#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "CalculateGrid.h"
#include "CalculatorConstants.h"
#include "IsAxisPointInside.h"
#include "TimingRegistry.h"

namespace {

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
    const double none = kNoPieceRadius;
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

TEST(CalculateGridTest, SlicePositionsHaveNoAccumulatedDrift) {
    const HyperbolicPieceSet set = MakeSet(0.1, 1000.1, {});
    ProfileGrid grid;
    CalculateGrid(set, 0.1, grid);
    ASSERT_GE(grid.x.size(), 10000u);
    for (std::size_t i = 0; i < grid.x.size(); ++i) ASSERT_EQ(grid.x[i], static_cast<double>(i) * 0.1 + 0.1) << i;
}

TEST(CalculateGridTest, MatchesAScanOfAllPiecesPerSlice) {
    std::mt19937 random(3);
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

TEST(CalculateGridTest, RecordsEachStepTimerOnce) {
    GetTimingRegistry().Clear();
    ProfileGrid grid;
    CalculateGrid(MakeSet(0, 1, {{0, 1, 1, 0, 0}}), 0.25, grid);
    for (const char* name : {"CalculateGrid", "r3a_InitGrid", "r3b_ProcessPieces", "r3c_DistanceSqrt"}) {
        const auto& entries = GetTimingRegistry().GetEntries();
        ASSERT_EQ(entries.count(name), 1u) << name;
        EXPECT_EQ(entries.find(name)->second.count, 1) << name;
    }
}

}  // namespace
