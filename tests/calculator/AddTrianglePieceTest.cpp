#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AddTrianglePiece.h"
#include "ConstructHyperbolicPieces.h"

namespace {

using P3 = Point<double, 3>;

// Squared distance from the z axis of the cross-section of triangle ABC in the plane z = x (a
// segment; the nearest point in closed form), or -1 when the plane misses the triangle.
double CrossSectionDistanceSquared(const P3& A, const P3& B, const P3& C, double x) {
    std::vector<Point<double, 2>> ends;
    const P3* corners[3] = {&A, &B, &C};
    for (int e = 0; e < 3; ++e) {
        const P3& p = *corners[e];
        const P3& q = *corners[(e + 1) % 3];
        if ((p[2] - x) * (q[2] - x) > 0 || p[2] == q[2]) continue;
        const double s = (x - p[2]) / (q[2] - p[2]);
        ends.emplace_back(p[0] + s * (q[0] - p[0]), p[1] + s * (q[1] - p[1]));
    }
    if (ends.size() < 2) return -1.0;
    const Point<double, 2> p = ends[0];
    const Point<double, 2> e = ends[1] - ends[0];
    const double length2 = e[0] * e[0] + e[1] * e[1];
    const double s = length2 > 0 ? std::clamp(-(p[0] * e[0] + p[1] * e[1]) / length2, 0.0, 1.0) : 0;
    const double nx = p[0] + s * e[0];
    const double ny = p[1] + s * e[1];
    return nx * nx + ny * ny;
}

TEST(AddTrianglePieceTest, TheInsideOfATriangleOrNothing) {
    struct Row {
        const char* what;
        std::vector<P3> corners;
        bool hasPiece;
    };
    const std::vector<Row> rows = {
        {"slanted", {{2, -1, 0}, {1, 2, 1}, {3, 0.5, 3}}, true},
        {"reversed winding", {{3, 0.5, 3}, {1, 2, 1}, {2, -1, 0}}, true},
        {"parallel to the axis", {{2, -1, 0}, {2, 1, 0.5}, {2, -1, 3}}, true},
        {"across the axis", {{-1, -1, 0}, {2, -1, 1}, {0.5, 2, 2}}, true},
        {"perpendicular to the axis", {{2, -1, 1}, {1, 2, 1}, {3, 0.5, 1}}, false},
        {"degenerate", {{1, 1, 0}, {2, 2, 1}, {3, 3, 2}}, false},
        {"cut only at a corner", {{2, 0, 0}, {2, 1, 0}, {2, 1, 2}}, false},
    };
    const P3 origin(0, 0, 0), axis(0, 0, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<P3>& points = row.corners;
        const Point<int, 3> triangle(0, 1, 2);
        EdgeSet edges;
        HyperbolicPieceSet set;
        PieceConstructionContext context{edges, points, origin, axis, set};
        AddTrianglePiece(context, triangle);
        ASSERT_EQ(set.pieces.size(), row.hasPiece ? 1u : 0u);

        // Step r2 on the lone triangle: its three edges, then the same piece, bit for bit.
        HyperbolicPieceSet whole;
        ConstructHyperbolicPieces(points, {triangle}, {}, origin, axis, whole);
        ASSERT_EQ(whole.pieces.size(), row.hasPiece ? 4u : 3u);
        if (!row.hasPiece) continue;
        const HyperbolicPiece& piece = set.pieces[0];
        const HyperbolicPiece& expected = whole.pieces[3];
        EXPECT_EQ(piece.t0, expected.t0);
        EXPECT_EQ(piece.t1, expected.t1);
        EXPECT_EQ(piece.d, expected.d);
        EXPECT_EQ(piece.x0, expected.x0);
        EXPECT_EQ(piece.k, expected.k);

        // Inside [t0, t1] the piece is the nearest approach of the triangle's cross-section.
        for (int i = 1; i < 20; ++i) {
            const double x = piece.t0 + (piece.t1 - piece.t0) * i / 20.0;
            const double section = CrossSectionDistanceSquared(points[0], points[1], points[2], x);
            ASSERT_GE(section, 0.0) << x;
            EXPECT_NEAR(piece.RadiusSquaredAt(x), section, 1e-9) << x;
        }
    }
}

}  // namespace
