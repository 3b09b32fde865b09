/*
 * Checks the steps that turn pieces, each a distance from an axis over an interval, into cubic
 * minimum and maximum profiles. The first three tests feed hand-made values to the no-material
 * value, the filter, and the evaluator with its two projections, and compare known results. The
 * last test runs the whole calculation on pieces with a hole between them; the number of cubics is
 * not fixed there, so it checks each one by its interval.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CalculateProfileCurves.h"
#include "CalculatorConstants.h"
#include "IntervalTree.h"
#include "MaxRadiusProjection.h"
#include "MinRadiusProjection.h"
#include "ProfileEvaluator.h"

namespace {

CubicPiece Piece(double x0, double x1, double p0, double p1, double p2, double p3) {
    return CubicPiece{x0, x1, Point<double, 1>(p0), Point<double, 1>(p1), Point<double, 1>(p2), Point<double, 1>(p3)};
}

TEST(CalculateProfileCurvesTest, NoMaterialValueTable) {
    // The rows follow -1000 times the argument, held at -1 or below: 0.01 gives -10, while 0.0005
    // would give -0.5 and so gives -1.
    const std::vector<std::pair<double, double>> rows = {{0.0005, -1.0}, {0.001, -1.0}, {0.01, -10.0}, {0.1, -100.0}};
    for (const auto& row : rows) EXPECT_DOUBLE_EQ(NoMaterialValue(row.first), row.second) << row.first;
}

TEST(CalculateProfileCurvesTest, FilterDropsPiecesWithoutMaterialAndClampsNegatives) {
    const double noMaterial = NoMaterialValue(0.0005);  // -1: threshold -0.9
    const std::vector<CubicPiece> pieces = {
        Piece(0, 1, -0.3, 1, 2, 3),   // passes, stored as 0, 1, 2, 3
        Piece(1, 2, 1, -0.9, 2, 3),   // a control equal to the threshold: dropped
        Piece(2, 3, -1, -1, -1, -1),  // no material: dropped
        Piece(3, 4, 4, 3, -0.89, 1),  // passes
    };
    ProfileCurves curves;
    KeepPiecesWithMaterial(pieces, noMaterial, &curves);
    ASSERT_EQ(curves.intervals.size(), 2u);
    ASSERT_EQ(curves.controls.size(), 2u);
    EXPECT_EQ(curves.intervals[0][0], 0.0);
    EXPECT_EQ(curves.intervals[1][1], 4.0);
    EXPECT_EQ(curves.controls[0], (std::array<double, 4>{0, 1, 2, 3}));
    // -0.89 lies just above the threshold -0.9, so the piece stays, and the control is then raised
    // to 0.
    EXPECT_EQ(curves.controls[1], (std::array<double, 4>{4, 3, 0, 1}));
}

TEST(CalculateProfileCurvesTest, EvaluatorAndProjectionsTable) {
    HyperbolicPieceSet set;
    set.SetDomain(Point<double, 2>(0, 10));
    // Between 4 and 8 the axis runs inside the solid, so the minimum at 4.5 is 0 although the
    // nearest piece is at distance 2.
    set.SetAxisParameters({4, 8});
    set.pieces = {HyperbolicPiece{0, 6, 2, 0, 0}, HyperbolicPiece{1, 5, 3, 0, 0}};
    IntervalTree tree;
    tree.SetDomain(0, 10);
    tree.Build(set.pieces);
    const ProfileEvaluator evaluator(tree, set);
    const double noMaterial = -1.0;
    const MinRadiusProjection minimum(noMaterial);
    const MaxRadiusProjection maximum(noMaterial);
    struct Row {
        const char* what;
        double x;
        double rmin, rmax, projectedMin, projectedMax;
    };
    // Without a covering piece the evaluator gives (kNoPieceRadius, 0), inside or outside, and
    // both projections map that pair to the no-material value.
    const std::vector<Row> rows = {
        {"outside, covered", 2, 2, 3, 2, 3},
        {"inside, covered", 4.5, 0, 3, 0, 3},
        {"inside, not covered", 7, kNoPieceRadius, 0, noMaterial, noMaterial},
        {"outside, not covered", 9, kNoPieceRadius, 0, noMaterial, noMaterial},
    };
    for (const Row& row : rows) {
        const Point<double, 2> value = evaluator(row.x);
        EXPECT_EQ(value[0], row.rmin) << row.what;
        EXPECT_EQ(value[1], row.rmax) << row.what;
        EXPECT_EQ(minimum(value)[0], row.projectedMin) << row.what;
        EXPECT_EQ(maximum(value)[0], row.projectedMax) << row.what;
    }
}

TEST(CalculateProfileCurvesTest, BothProfilesHaveAGapWhereThereIsNoMaterial) {
    // Constant distances 1 .. 3 on [0, 2] and 2 .. 4 on [3, 5]; nothing on (2, 3).
    HyperbolicPieceSet set;
    set.SetDomain(Point<double, 2>(0, 5));
    set.pieces = {HyperbolicPiece{0, 2, 1, 1, 0}, HyperbolicPiece{0, 2, 3, 1, 0}, HyperbolicPiece{3, 5, 2, 4, 0},
                  HyperbolicPiece{3, 5, 4, 4, 0}};
    ProfileCurves minCurves, maxCurves;
    CalculateProfileCurves(set, 0.1, 0.001, 0.001, &minCurves, &maxCurves);
    for (const ProfileCurves* curves : {&minCurves, &maxCurves}) {
        const bool isMin = curves == &minCurves;
        ASSERT_FALSE(curves->intervals.empty());
        EXPECT_EQ(curves->intervals.front()[0], 0.0);
        EXPECT_EQ(curves->intervals.back()[1], 5.0);
        bool gapSeen = false;
        for (std::size_t i = 0; i < curves->intervals.size(); ++i) {
            const double x0 = curves->intervals[i][0], x1 = curves->intervals[i][1];
            // Ends may stray a little into the hole; only a piece that runs from before 2.4 to
            // beyond 2.6 fails.
            EXPECT_FALSE(x0 < 2.4 && 2.6 < x1) << "a piece spans the gap";
            const double expected = x1 <= 2.5 ? (isMin ? 1.0 : 3.0) : (isMin ? 2.0 : 4.0);
            // A constant cubic has four equal Bezier controls, so each control can be compared
            // with the distance itself.
            for (double c : curves->controls[i]) EXPECT_NEAR(c, expected, 1e-3);
            if (i > 0 && x0 - curves->intervals[i - 1][1] > 0.5) gapSeen = true;
        }
        EXPECT_TRUE(gapSeen);
    }
}

}  // namespace
