#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "MakeSegmentPiece.h"
#include "MakeTrianglePiece.h"
#include "PieceBatch.h"

namespace {

using P3 = Point<double, 3>;

bool SameBits(const HyperbolicPiece& x, const HyperbolicPiece& y) {
    return std::memcmp(&x, &y, sizeof(HyperbolicPiece)) == 0;
}

void Load(double* x, double* y, double* z, int lane, const P3& p) {
    x[lane] = p[0];
    y[lane] = p[1];
    z[lane] = p[2];
}

// Random corners plus the special cases of the scalar functions: degenerate and tiny
// triangles, planes perpendicular to the axis, a cut touching one corner, flat segments
// across and along the axis, a segment on the axis, corners on the axis.
std::vector<std::array<P3, 3>> Triangles() {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
    std::vector<std::array<P3, 3>> triangles = {
        {P3(1, 0, 0), P3(2, 0, 1), P3(3, 0, 2)},                      // collinear
        {P3(1, 0, 0), P3(1 + 0x1p-10, 0, 0), P3(1, 0, 1e-6 * 1024)},  // |n| = eps
        {P3(1, 0, 2), P3(3, 0, 2), P3(1, 2, 2)},                      // perpendicular to the axis
        {P3(2, 0, 0), P3(1, 1, 1), P3(2, 2, 0)},                      // cut touches corner A only
        {P3(0, 0, 0), P3(0, 0, 1), P3(1, 1, 0)},                      // an edge on the axis
        {P3(2, -1, 0), P3(2, 1, 0), P3(2, 1, 3)},                     // wall facet
        {P3(-0.0, 0, 1), P3(0, -0.0, 2), P3(1, 0, 1)},                // signed zeros
    };
    for (int i = 0; i < 5000; ++i) {
        std::array<P3, 3> t;
        for (P3& p : t) p = P3(coordinate(random), coordinate(random), coordinate(random));
        if (i % 7 == 0) t[2] = P3(t[1][0], t[1][1], t[0][2]);   // an edge across the axis
        if (i % 11 == 0) t[1] = P3(t[0][0], t[0][1], t[1][2]);  // an edge along the axis
        triangles.push_back(t);
    }
    return triangles;
}

TEST(PieceBatchTest, TrianglePiecesAreBitForBitThoseOfTheScalarFunction) {
    const P3 origin(0.25, -0.5, 0.125);
    const P3 direction = Normalized(P3(0.2, -0.1, 1.0));
    const std::vector<std::array<P3, 3>> triangles = Triangles();
    PieceBatch batch;
    PieceBatchResult result;
    int withPiece = 0;
    for (std::size_t first = 0; first < triangles.size(); first += kPieceBatchSize) {
        batch.count = static_cast<int>(std::min<std::size_t>(kPieceBatchSize, triangles.size() - first));
        for (int j = 0; j < batch.count; ++j) {
            Load(batch.ax, batch.ay, batch.az, j, triangles[first + j][0]);
            Load(batch.bx, batch.by, batch.bz, j, triangles[first + j][1]);
            Load(batch.cx, batch.cy, batch.cz, j, triangles[first + j][2]);
        }
        MakeTrianglePieces(batch, origin, direction, 1e-6, result);
        for (int j = 0; j < batch.count; ++j) {
            const std::array<P3, 3>& t = triangles[first + j];
            HyperbolicPiece expected;
            const bool has = MakeTrianglePiece(t[0], t[1], t[2], origin, direction, 1e-6, expected);
            ASSERT_EQ(result.valid[j] != 0.0, has) << "triangle " << first + j;
            if (has) {
                ++withPiece;
                ASSERT_TRUE(SameBits(result.Piece(j), expected)) << "triangle " << first + j;
            }
        }
    }
    EXPECT_GT(withPiece, 1000);
}

TEST(PieceBatchTest, SegmentPiecesAreBitForBitThoseOfTheScalarFunction) {
    const P3 origin(0, 0, 0), direction(0, 0, 1);
    std::vector<std::array<P3, 3>> segments = Triangles();
    segments.push_back({P3(0, 0, 1), P3(0, 0, 5), P3()});  // on the axis
    segments.push_back({P3(1, 0, 3), P3(1, 0, 3), P3()});  // a point
    PieceBatch batch;
    PieceBatchResult result;
    for (std::size_t first = 0; first < segments.size(); first += kPieceBatchSize) {
        batch.count = static_cast<int>(std::min<std::size_t>(kPieceBatchSize, segments.size() - first));
        for (int j = 0; j < batch.count; ++j) {
            Load(batch.ax, batch.ay, batch.az, j, segments[first + j][0]);
            Load(batch.bx, batch.by, batch.bz, j, segments[first + j][1]);
        }
        MakeSegmentPieces(batch, origin, direction, 1e-6, result);
        for (int j = 0; j < batch.count; ++j) {
            const HyperbolicPiece expected =
                MakeSegmentPiece(segments[first + j][0], segments[first + j][1], origin, direction, 1e-6);
            ASSERT_EQ(result.valid[j], 1.0);
            ASSERT_TRUE(SameBits(result.Piece(j), expected)) << "segment " << first + j;
        }
    }
}

bool IsFinite(const HyperbolicPiece& p) {
    return std::isfinite(p.t0) && std::isfinite(p.t1) && std::isfinite(p.d) && std::isfinite(p.x0) &&
           std::isfinite(p.k);
}

// Degenerate triangles about the z axis: the lanes of those without a piece compute through
// zero lengths (thrown away), and nothing of that may show in the lanes that count: each
// triangle's verdict and piece, and the pieces of its edges, are those of the plain functions,
// and every piece given is finite.
TEST(PieceBatchTest, DegenerateTrianglesGiveThePlainVerdictAndOnlyFinitePieces) {
    const P3 origin(0, 0, 0), direction(0, 0, 1);
    struct Case {
        const char* what;
        std::array<P3, 3> corners;
    };
    const std::vector<Case> cases = {
        {"zero area, collinear across the axis", {P3(1, 0, 0), P3(2, 0, 0), P3(3, 0, 0)}},
        {"zero area, collinear along the axis", {P3(1, 0, 0), P3(1, 0, 1), P3(1, 0, 3)}},
        {"two corners repeated", {P3(1, 2, 3), P3(1, 2, 3), P3(2, 0, 1)}},
        {"all corners repeated", {P3(1, 2, 3), P3(1, 2, 3), P3(1, 2, 3)}},
        {"all corners on the axis", {P3(0, 0, 0), P3(0, 0, 1), P3(0, 0, 4)}},
        {"repeated corner on the axis", {P3(0, 0, 2), P3(0, 0, 2), P3(0, 0, 2)}},
        {"an edge on the axis, apex off it", {P3(0, 0, 0), P3(0, 0, 2), P3(1, 0, 1)}},
        {"sliver along the axis", {P3(1, 0, 0), P3(1, 0, 10), P3(1 + 1e-13, 0, 5)}},
        {"perpendicular to the axis through it", {P3(-1, -1, 2), P3(1, -1, 2), P3(0, 1, 2)}},
        {"tiny, at the origin", {P3(0, 0, 0), P3(1e-300, 0, 0), P3(0, 1e-300, 1e-300)}},
    };
    PieceBatch triangles, edges;
    PieceBatchResult trianglePieces, edgePieces;
    triangles.count = static_cast<int>(cases.size());
    edges.count = 3 * triangles.count;
    for (int j = 0; j < triangles.count; ++j) {
        const std::array<P3, 3>& t = cases[j].corners;
        Load(triangles.ax, triangles.ay, triangles.az, j, t[0]);
        Load(triangles.bx, triangles.by, triangles.bz, j, t[1]);
        Load(triangles.cx, triangles.cy, triangles.cz, j, t[2]);
        for (int e = 0; e < 3; ++e) {
            Load(edges.ax, edges.ay, edges.az, 3 * j + e, t[e]);
            Load(edges.bx, edges.by, edges.bz, 3 * j + e, t[(e + 1) % 3]);
        }
    }
    MakeTrianglePieces(triangles, origin, direction, 1e-6, trianglePieces);
    MakeSegmentPieces(edges, origin, direction, 1e-6, edgePieces);
    for (int j = 0; j < triangles.count; ++j) {
        SCOPED_TRACE(cases[j].what);
        const std::array<P3, 3>& t = cases[j].corners;
        HyperbolicPiece expected;
        const bool has = MakeTrianglePiece(t[0], t[1], t[2], origin, direction, 1e-6, expected);
        ASSERT_EQ(trianglePieces.valid[j] != 0.0, has);
        if (has) {
            EXPECT_TRUE(SameBits(trianglePieces.Piece(j), expected));
            EXPECT_TRUE(IsFinite(trianglePieces.Piece(j)));
        }
        for (int e = 0; e < 3; ++e) {
            const HyperbolicPiece plain = MakeSegmentPiece(t[e], t[(e + 1) % 3], origin, direction, 1e-6);
            EXPECT_TRUE(SameBits(edgePieces.Piece(3 * j + e), plain)) << "edge " << e;
            EXPECT_TRUE(IsFinite(edgePieces.Piece(3 * j + e))) << "edge " << e;
        }
    }
    // Zero area and repeated corners never have a piece of their own.
    for (int j = 0; j < 6; ++j) EXPECT_EQ(trianglePieces.valid[j], 0.0) << cases[j].what;
}

}  // namespace
