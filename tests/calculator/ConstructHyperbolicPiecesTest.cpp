#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CalculatorTestSupport.h"
#include "ConstructHyperbolicPieces.h"
#include "MakeSegmentPiece.h"
#include "MakeTrianglePiece.h"

namespace {

using P3 = Point<double, 3>;
const P3 kOrigin(0, 0, 0), kZ(0, 0, 1);

bool SamePiece(const HyperbolicPiece& x, const HyperbolicPiece& y) {
    return x.t0 == y.t0 && x.t1 == y.t1 && x.d == y.d && x.x0 == y.x0 && x.k == y.k;
}

TEST(ConstructHyperbolicPiecesTest, SharedEdgeOnceInTriangleOrder) {
    // Two triangles of a quad in the plane x = 2 sharing the edge (1, 2), then a segment
    // repeating edge (3, 1) and a new segment (3, 4).
    const std::vector<P3> points = {{2, -1, 0}, {2, 1, 0.5}, {2, -1, 3}, {2, 1, 3.5}, {3, 3, 3}};
    const std::vector<Point<int, 3>> triangles = {{0, 1, 2}, {2, 1, 3}};
    const std::vector<std::pair<int, int>> segments = {{3, 1}, {3, 4}};
    HyperbolicPieceSet set;
    ConstructHyperbolicPieces(points, triangles, segments, kOrigin, kZ, set);

    std::vector<HyperbolicPiece> expected;
    const auto edge = [&](int i, int j) {
        expected.push_back(MakeSegmentPiece(points[i], points[j], kOrigin, kZ, 1e-6));
    };
    const auto triangle = [&](int i, int j, int k) {
        HyperbolicPiece piece;
        ASSERT_TRUE(MakeTrianglePiece(points[i], points[j], points[k], kOrigin, kZ, 1e-6, piece));
        expected.push_back(piece);
    };
    edge(0, 1), edge(1, 2), edge(0, 2), triangle(0, 1, 2);  // (2, 0) is built as (0, 2)
    edge(1, 3), edge(2, 3), triangle(2, 1, 3);              // (2, 1) is known; (3, 2) as (2, 3)
    edge(3, 4);                                             // (3, 1) is known
    ASSERT_EQ(set.pieces.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(SamePiece(set.pieces[i], expected[i])) << "piece " << i;
}

TEST(ConstructHyperbolicPiecesTest, ReversedEdgeUsesTheSmallerIndexAsFirstEnd) {
    // A segment (5, 3): the piece is built with point 3 as P1. The two orders round differently
    // for these coordinates, so the test tells them apart.
    std::vector<P3> points(6, P3(0.0));
    points[3] = P3(0.1, -1.3, 0.7);
    points[5] = P3(1.9, 0.1, 2.3);
    const HyperbolicPiece forward = MakeSegmentPiece(points[3], points[5], kOrigin, kZ, 1e-6);
    const HyperbolicPiece backward = MakeSegmentPiece(points[5], points[3], kOrigin, kZ, 1e-6);
    ASSERT_FALSE(SamePiece(forward, backward));
    HyperbolicPieceSet set;
    ConstructHyperbolicPieces(points, {}, {{5, 3}}, kOrigin, kZ, set);
    ASSERT_EQ(set.pieces.size(), 1u);
    EXPECT_TRUE(SamePiece(set.pieces[0], forward));
}

TEST(ConstructHyperbolicPiecesTest, AddEdgePieceAddsEachEdgeOnce) {
    const std::vector<P3> points = {{1, 0, 0}, {0, 2, 3}, {5, 5, 5}};
    HyperbolicPieceSet set;
    EdgeSet edges(4, points.size());
    PieceConstructionContext context{edges, points, kOrigin, kZ, set};
    AddEdgePiece(context, 1, 0);
    AddEdgePiece(context, 0, 1);
    AddEdgePiece(context, 2, 1);
    ASSERT_EQ(set.pieces.size(), 2u);
    EXPECT_TRUE(SamePiece(set.pieces[0], MakeSegmentPiece(points[0], points[1], kOrigin, kZ, 1e-6)));
    EXPECT_TRUE(SamePiece(set.pieces[1], MakeSegmentPiece(points[1], points[2], kOrigin, kZ, 1e-6)));
}

TEST(ConstructHyperbolicPiecesTest, ClosedMeshGivesOnePiecePerEdgePlusTrianglePieces) {
    const calculator_test::TriangleMesh mesh = calculator_test::MakeTube(0, 3, 1, 2, 24);
    std::vector<P3> points;
    for (int i = 0; i < mesh.PointCount(); ++i)
        points.push_back(P3(mesh.xyz[3 * i], mesh.xyz[3 * i + 1], mesh.xyz[3 * i + 2]));
    std::vector<Point<int, 3>> triangles;
    std::set<std::pair<int, int>> edges;
    int trianglePieces = 0;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        const Point<int, 3> tri(mesh.indices[3 * t], mesh.indices[3 * t + 1], mesh.indices[3 * t + 2]);
        triangles.push_back(tri);
        for (int e = 0; e < 3; ++e) edges.insert(std::minmax(tri[e], tri[(e + 1) % 3]));
        HyperbolicPiece piece;
        trianglePieces += MakeTrianglePiece(points[tri[0]], points[tri[1]], points[tri[2]], kOrigin, kZ, 1e-6, piece);
    }
    ASSERT_EQ(edges.size() * 2, triangles.size() * 3);  // closed: every edge in two triangles
    // A polyline that repeats a mesh edge and adds two new edges, one of them twice.
    const std::vector<std::pair<int, int>> segments = {{1, 0}, {0, 50}, {50, 3}, {3, 50}};
    HyperbolicPieceSet set;
    ConstructHyperbolicPieces(points, triangles, segments, kOrigin, kZ, set);
    EXPECT_EQ(set.pieces.size(), edges.size() + trianglePieces + 2);

    // The plain loop, one edge and one triangle at a time: the same pieces in the same order,
    // across the blocks in which the pieces are computed.
    HyperbolicPieceSet plain;
    EdgeSet seen(16, points.size());
    PieceConstructionContext context{seen, points, kOrigin, kZ, plain};
    for (const Point<int, 3>& tri : triangles) {
        AddEdgePiece(context, tri[0], tri[1]);
        AddEdgePiece(context, tri[1], tri[2]);
        AddEdgePiece(context, tri[2], tri[0]);
        HyperbolicPiece piece;
        if (MakeTrianglePiece(points[tri[0]], points[tri[1]], points[tri[2]], kOrigin, kZ, 1e-6, piece))
            plain.AddPiece(piece);
    }
    for (const auto& segment : segments) AddEdgePiece(context, segment.first, segment.second);
    ASSERT_EQ(plain.pieces.size(), set.pieces.size());
    for (std::size_t i = 0; i < plain.pieces.size(); ++i)
        ASSERT_TRUE(SamePiece(set.pieces[i], plain.pieces[i])) << "piece " << i;
    // The cap triangles are perpendicular to the axis: only the wall triangles have pieces.
    EXPECT_EQ(trianglePieces, 2 * 2 * 24);
}

TEST(ConstructHyperbolicPiecesTest, ReusedEdgeSetGivesThePiecesOfANewOne) {
    // One edge set through meshes of different sizes (and the same one twice): every
    // construction gives the pieces of a construction with its own new edge set.
    std::vector<calculator_test::TriangleMesh> meshes = {
        calculator_test::MakeTube(0, 3, 1, 2, 40), calculator_test::MakeTube(0, 3, 1, 2, 40),
        calculator_test::MakeCylinder(-1, 1, 0.5, 6), calculator_test::MakeTube(2, 5, 1, 3, 90)};
    EdgeSet edges;
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const calculator_test::TriangleMesh& mesh = meshes[m];
        std::vector<P3> points;
        for (int i = 0; i < mesh.PointCount(); ++i)
            points.push_back(P3(mesh.xyz[3 * i], mesh.xyz[3 * i + 1], mesh.xyz[3 * i + 2]));
        std::vector<Point<int, 3>> triangles;
        for (int t = 0; t < mesh.TriangleCount(); ++t)
            triangles.push_back(Point<int, 3>(mesh.indices[3 * t], mesh.indices[3 * t + 1], mesh.indices[3 * t + 2]));
        const std::vector<std::pair<int, int>> segments = {{1, 0}, {0, 5}, {5, 0}};
        std::set<std::pair<int, int>> distinct;
        for (const Point<int, 3>& tri : triangles)
            for (int e = 0; e < 3; ++e) distinct.insert(std::minmax(tri[e], tri[(e + 1) % 3]));
        for (const auto& segment : segments) distinct.insert(std::minmax(segment.first, segment.second));
        HyperbolicPieceSet reused, fresh;
        ConstructHyperbolicPieces(points, triangles, segments, kOrigin, kZ, reused, edges);
        ConstructHyperbolicPieces(points, triangles, segments, kOrigin, kZ, fresh);
        EXPECT_EQ(edges.Size(), distinct.size()) << m;
        ASSERT_EQ(reused.pieces.size(), fresh.pieces.size()) << m;
        for (std::size_t i = 0; i < fresh.pieces.size(); ++i)
            ASSERT_TRUE(SamePiece(reused.pieces[i], fresh.pieces[i])) << m << " piece " << i;
    }
}

// One input of step r2 with its axis.
struct PieceInput {
    std::string what;
    std::vector<P3> points;
    std::vector<Point<int, 3>> triangles;
    std::vector<std::pair<int, int>> segments;
    P3 origin, direction;
};

PieceInput FromMesh(const std::string& what, const calculator_test::TriangleMesh& mesh) {
    PieceInput input{what, {}, {}, {}, kOrigin, kZ};
    for (int i = 0; i < mesh.PointCount(); ++i)
        input.points.push_back(P3(mesh.xyz[3 * i], mesh.xyz[3 * i + 1], mesh.xyz[3 * i + 2]));
    for (int t = 0; t < mesh.TriangleCount(); ++t)
        input.triangles.push_back(Point<int, 3>(mesh.indices[3 * t], mesh.indices[3 * t + 1], mesh.indices[3 * t + 2]));
    return input;
}

std::vector<PieceInput> PieceInputs() {
    std::mt19937 random(17);
    std::vector<PieceInput> inputs;
    // Fans of 3000 triangles round each axis point (the first and the last index), on a tilted
    // axis so that the cap triangles have pieces too.
    PieceInput fans = FromMesh("cylinder of 3000 sectors", calculator_test::MakeCylinder(-1, 2, 1.5, 3000));
    fans.origin = P3(0.1, -0.2, 0.0);
    fans.direction = Normalized(P3(0.2, -0.1, 1.0));
    inputs.push_back(fans);
    // A tube whose triangles come in random order and whose points are renumbered at random.
    PieceInput shuffled = FromMesh("tube in random order", calculator_test::MakeTube(0, 3, 1, 2, 40));
    std::vector<int> renumbered(shuffled.points.size());
    std::iota(renumbered.begin(), renumbered.end(), 0);
    std::shuffle(renumbered.begin(), renumbered.end(), random);
    std::vector<P3> moved(shuffled.points.size());
    for (std::size_t i = 0; i < moved.size(); ++i) moved[renumbered[i]] = shuffled.points[i];
    shuffled.points = moved;
    for (Point<int, 3>& triangle : shuffled.triangles)
        for (int c = 0; c < 3; ++c) triangle[c] = renumbered[triangle[c]];
    std::shuffle(shuffled.triangles.begin(), shuffled.triangles.end(), random);
    inputs.push_back(shuffled);
    // Degenerate triangles (repeated corners, an edge from a point to itself) and one triangle
    // twice, once reversed; a block of a single triangle.
    PieceInput degenerate = FromMesh("degenerate triangles", calculator_test::MakeTube(0, 3, 1, 2, 8));
    degenerate.triangles = {{0, 0, 1}, {2, 2, 2}, {3, 4, 5}, {1, 0, 0}, {5, 4, 3}, {6, 7, 20}};
    degenerate.segments = {{2, 2}, {20, 6}, {9, 9}};
    inputs.push_back(degenerate);
    PieceInput single = FromMesh("one triangle", calculator_test::MakeTube(0, 3, 1, 2, 8));
    single.triangles = {{3, 12, 4}};
    inputs.push_back(single);
    // Polylines alone: more segments than one batch takes, with repeats, reversals and edges
    // from a point to itself.
    PieceInput polylines = FromMesh("polylines", calculator_test::MakeTube(0, 3, 1, 2, 40));
    polylines.triangles.clear();
    std::uniform_int_distribution<int> index(0, static_cast<int>(polylines.points.size()) - 1);
    for (int i = 0; i < 700; ++i) {
        const int a = index(random), b = i % 5 == 0 ? a : index(random);
        polylines.segments.push_back({a, b});
        if (i % 3 == 0) polylines.segments.push_back({b, a});
    }
    inputs.push_back(polylines);
    // A mesh and polylines that repeat some of its edges.
    PieceInput both = FromMesh("tube and polylines", calculator_test::MakeTube(2, 5, 1, 3, 90));
    for (std::size_t t = 0; t < both.triangles.size(); t += 7)
        both.segments.push_back({both.triangles[t][1], both.triangles[t][0]});
    const int pointCount = static_cast<int>(both.points.size());
    for (int i = 0; i < 300; ++i) both.segments.push_back({i % pointCount, (i * 37) % pointCount});
    inputs.push_back(both);
    return inputs;
}

bool SameBits(const HyperbolicPiece& x, const HyperbolicPiece& y) {
    return std::memcmp(&x, &y, sizeof(HyperbolicPiece)) == 0;
}

TEST(ConstructHyperbolicPiecesTest, BatchedPiecesAreThoseOfThePlainLoopInEveryCase) {
    // Every input into three sets: a new one, one that already holds pieces and has room for
    // exactly the new ones, and one that holds pieces and has no room to spare; the edge set is
    // reused throughout. Each gives bit for bit the pieces of the plain loop, one edge and one
    // triangle at a time, after the pieces it held.
    const std::vector<HyperbolicPiece> held = {{0, 1, 2, 0.5, 1}, {-1, 1, 3, 0, 0}};
    EdgeSet edges;
    for (const PieceInput& input : PieceInputs()) {
        SCOPED_TRACE(input.what);
        HyperbolicPieceSet plain;
        plain.pieces = held;
        EdgeSet seen(16, input.points.size());
        PieceConstructionContext context{seen, input.points, input.origin, input.direction, plain};
        for (const Point<int, 3>& tri : input.triangles) {
            AddEdgePiece(context, tri[0], tri[1]);
            AddEdgePiece(context, tri[1], tri[2]);
            AddEdgePiece(context, tri[2], tri[0]);
            HyperbolicPiece piece;
            if (MakeTrianglePiece(input.points[tri[0]], input.points[tri[1]], input.points[tri[2]], input.origin,
                                  input.direction, 1e-6, piece))
                plain.AddPiece(piece);
        }
        for (const auto& segment : input.segments) AddEdgePiece(context, segment.first, segment.second);

        for (int setup = 0; setup < 3; ++setup) {
            HyperbolicPieceSet set;
            if (setup > 0) set.pieces = held;
            if (setup == 1) set.Reserve(static_cast<int>(plain.pieces.size()));
            if (setup == 2) set.pieces.shrink_to_fit();
            ConstructHyperbolicPieces(input.points, input.triangles, input.segments, input.origin, input.direction, set,
                                      edges);
            const std::size_t skipped = setup > 0 ? 0 : held.size();
            ASSERT_EQ(set.pieces.size() + skipped, plain.pieces.size()) << "setup " << setup;
            for (std::size_t i = 0; i < set.pieces.size(); ++i)
                ASSERT_TRUE(SameBits(set.pieces[i], plain.pieces[i + skipped])) << "setup " << setup << " piece " << i;
        }
        EXPECT_EQ(edges.Size(), seen.Size());
    }
}

TEST(HyperbolicPieceSetTest, DomainAxisParametersAndReserve) {
    HyperbolicPieceSet set;
    set.SetDomain(Point<double, 2>(-1.5, 4.0));
    EXPECT_EQ(set.domainStart, -1.5);
    EXPECT_EQ(set.domainEnd, 4.0);
    set.SetAxisParameters({1, 2, 3, 4});
    set.SetAxisParameters({5, 6});
    EXPECT_EQ(set.axisParameters, (std::vector<double>{5, 6}));
    set.Reserve(100);
    EXPECT_GE(set.pieces.capacity(), 100u);
    set.Reserve(-5);
    set.AddPiece(HyperbolicPiece{0, 1, 3, 0.5, 2});
    EXPECT_DOUBLE_EQ(set.pieces[0].RadiusSquaredAt(1.5), 9.0 + 4.0);
    const HyperbolicPiece more[] = {{1, 2, 1, 1, 0}, {2, 4, 5, 3, 1}};
    set.AddPieces(more, 0);
    set.AddPieces(more, 2);
    ASSERT_EQ(set.pieces.size(), 3u);
    EXPECT_EQ(set.pieces[1].t1, 2.0);
    EXPECT_EQ(set.pieces[2].d, 5.0);
}

}  // namespace
