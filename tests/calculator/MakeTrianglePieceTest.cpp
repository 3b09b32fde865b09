#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MakeTrianglePiece.h"

namespace {

using P3 = Point<double, 3>;
const P3 kOrigin(0, 0, 0), kZ(0, 0, 1);

TEST(MakeTrianglePieceTest, NoPieceTable) {
    struct Row {
        const char* what;
        P3 a, b, c;
    };
    // Edges of 2^-10 and 1e-6 * 2^10 along x and z: |Cross(B - A, C - A)| is exactly 1e-6.
    const double u = 0x1p-10, w = 1e-6 * 1024.0;
    const std::vector<Row> rows = {
        {"plane perpendicular to the axis", {1, 0, 2}, {3, 0, 2}, {1, 2, 2}},
        {"collinear corners", {1, 0, 0}, {2, 0, 1}, {3, 0, 2}},
        // Plane x + z = 2: the plane through the axis and the normal (y = 0) meets it at A only.
        {"touching at a corner", {2, 0, 0}, {1, 1, 1}, {2, 2, 0}},
        {"normal length exactly eps", {1, 0, 0}, {1 + u, 0, 0}, {1, 0, w}},
    };
    ASSERT_EQ(Length(Cross(rows[3].b - rows[3].a, rows[3].c - rows[3].a)), 1e-6);
    for (const Row& row : rows) {
        HyperbolicPiece piece{-1, -1, -1, -1, -1};
        EXPECT_FALSE(MakeTrianglePiece(row.a, row.b, row.c, kOrigin, kZ, 1e-6, piece)) << row.what;
        EXPECT_EQ(piece.t0, -1.0) << row.what;
    }
}

TEST(MakeTrianglePieceTest, PieceIsTheNearestLineOfTheTrianglePlane) {
    // A flat facet of a polygonal cylinder of radius 2: its nearest distance to the axis is the
    // inscribed radius 2 cos(pi / 8), reached on the facet's middle line, which no edge sees.
    const double angle = M_PI / 8.0;
    const P3 a(2 * std::cos(-angle), 2 * std::sin(-angle), 0);
    const P3 b(2 * std::cos(angle), 2 * std::sin(angle), 0);
    const P3 c(2 * std::cos(angle), 2 * std::sin(angle), 3);
    HyperbolicPiece piece;
    ASSERT_TRUE(MakeTrianglePiece(a, b, c, kOrigin, kZ, 1e-6, piece));
    EXPECT_NEAR(piece.k, 0.0, 1e-12);  // the middle line runs parallel to the axis
    EXPECT_NEAR(piece.d, 2 * std::cos(angle), 1e-12);
    EXPECT_NEAR(piece.t0, 0.0, 1e-12);
    // The middle line meets the diagonal a-c at half the height.
    EXPECT_NEAR(piece.t1, 1.5, 1e-12);
}

TEST(MakeTrianglePieceTest, PieceBoundsTheTriangleFromBelow) {
    // For every axial position covered, the piece's distance is the minimum over the triangle's
    // points at that position (checked against a dense sampling of the triangle).
    const P3 a(1, 2, -1), b(-2, 1.5, 2), c(0.5, -1.2, 3);
    HyperbolicPiece piece;
    ASSERT_TRUE(MakeTrianglePiece(a, b, c, kOrigin, kZ, 1e-6, piece));
    for (int i = 0; i <= 200; ++i) {
        for (int j = 0; i + j <= 200; ++j) {
            const P3 p = a + (i / 200.0) * (b - a) + (j / 200.0) * (c - a);
            if (p[2] < piece.t0 || p[2] > piece.t1) continue;
            EXPECT_LE(piece.RadiusSquaredAt(p[2]), p[0] * p[0] + p[1] * p[1] + 1e-9);
        }
    }
}

}  // namespace
