#include "ConstructHyperbolicPieces.h"

#include <algorithm>
#include <memory>

#include "CalculatorConstants.h"
#include "MakeSegmentPiece.h"
#include "PieceBatch.h"
#include "ScopedTimer.h"
#include "TraceLevel.h"
#include "TraceLog.h"

namespace {

// Triangles whose edge slots are prefetched ahead of their insertion, so that an insertion
// seldom waits for memory.
constexpr std::size_t kEdgeLookahead = 16;
// Triangles per block: each adds at most three new edges to the edge batch.
constexpr int kTrianglesPerBlock = kPieceBatchSize / 3;

struct TriangleEdges {
    EdgeKey keys[3];
};

}  // namespace

void AddEdgePiece(PieceConstructionContext& context, int i, int j) {
    const EdgeKey key = MakeEdgeKey(i, j);
    if (!context.edges.Insert(key)) return;
    context.set.AddPiece(MakeSegmentPiece(context.points[key.a], context.points[key.b], context.origin,
                                          context.direction, kPieceEpsilon));
}

void ConstructHyperbolicPieces(const std::vector<Point<double, 3>>& points, const std::vector<Point<int, 3>>& triangles,
                               const std::vector<std::pair<int, int>>& segments, const Point<double, 3>& origin,
                               const Point<double, 3>& direction, HyperbolicPieceSet& set) {
    EdgeSet edges;
    ConstructHyperbolicPieces(points, triangles, segments, origin, direction, set, edges);
}

void ConstructHyperbolicPieces(const std::vector<Point<double, 3>>& points, const std::vector<Point<int, 3>>& triangles,
                               const std::vector<std::pair<int, int>>& segments, const Point<double, 3>& origin,
                               const Point<double, 3>& direction, HyperbolicPieceSet& set, EdgeSet& edges) {
    edges.Clear(2 * triangles.size() + segments.size(), points.size());
    ScopedTimer timer(kTimerPieces);

    // Blocks of triangles: their triangle pieces are computed as one batch, their edges are
    // inserted in order and the pieces of the new edges computed as another batch; then the
    // pieces are appended in the order of the plain loop (per triangle its new edges, then its
    // own piece).
    struct Scratch {
        PieceBatch triangles;
        PieceBatchResult trianglePieces;
        PieceBatch edges;
        PieceBatchResult edgePieces;
        int newEdges[kTrianglesPerBlock];
        TriangleEdges ring[kEdgeLookahead];
    };
    const std::unique_ptr<Scratch> scratch = std::make_unique<Scratch>();
    const auto load = [&](double* x, double* y, double* z, int lane, int index) {
        const Point<double, 3>& p = points[index];
        x[lane] = p[0];
        y[lane] = p[1];
        z[lane] = p[2];
    };
    // The edge's ends go into the next lane whether it is new or not; only a new edge takes
    // the lane (no branch on the answer). The batch has room: a block adds at most three edges
    // per triangle and the last lane written is never beyond them.
    const auto addEdge = [&](const EdgeKey& key) {
        const bool added = edges.Insert(key);
        PieceBatch& batch = scratch->edges;
        load(batch.ax, batch.ay, batch.az, batch.count, key.a);
        load(batch.bx, batch.by, batch.bz, batch.count, key.b);
        batch.count += added;
        return added;
    };

    // The edges of triangle t in the order (i0, i1), (i1, i2), (i2, i0), their slots prefetched
    // kEdgeLookahead triangles before they are inserted.
    TriangleEdges* ring = scratch->ring;
    const auto stage = [&](std::size_t t) {
        const Point<int, 3>& triangle = triangles[t];
        TriangleEdges& staged = ring[t % kEdgeLookahead];
        for (int e = 0; e < 3; ++e) {
            staged.keys[e] = MakeEdgeKey(triangle[e], triangle[e == 2 ? 0 : e + 1]);
            edges.Prefetch(staged.keys[e]);
        }
    };
    const std::size_t count = triangles.size();
    for (std::size_t t = 0; t < count && t < kEdgeLookahead; ++t) stage(t);
    for (std::size_t first = 0; first < count; first += kTrianglesPerBlock) {
        const int blockSize = static_cast<int>(std::min<std::size_t>(kTrianglesPerBlock, count - first));
        PieceBatch& corners = scratch->triangles;
        corners.count = blockSize;
        for (int j = 0; j < blockSize; ++j) {
            const Point<int, 3>& triangle = triangles[first + j];
            load(corners.ax, corners.ay, corners.az, j, triangle[0]);
            load(corners.bx, corners.by, corners.bz, j, triangle[1]);
            load(corners.cx, corners.cy, corners.cz, j, triangle[2]);
        }
        MakeTrianglePieces(corners, origin, direction, kPieceEpsilon, scratch->trianglePieces);

        scratch->edges.count = 0;
        for (int j = 0; j < blockSize; ++j) {
            const std::size_t t = first + j;
            const TriangleEdges current = ring[t % kEdgeLookahead];
            if (t + kEdgeLookahead < count) stage(t + kEdgeLookahead);
            int added = 0;
            for (int e = 0; e < 3; ++e) added += addEdge(current.keys[e]);
            scratch->newEdges[j] = added;
        }
        MakeSegmentPieces(scratch->edges, origin, direction, kPieceEpsilon, scratch->edgePieces);

        int edge = 0;
        for (int j = 0; j < blockSize; ++j) {
            for (int e = 0; e < scratch->newEdges[j]; ++e) set.AddPiece(scratch->edgePieces.Piece(edge++));
            if (scratch->trianglePieces.valid[j] != 0.0) set.AddPiece(scratch->trianglePieces.Piece(j));
        }
    }

    // The new edges of the polylines, a batch at a time.
    for (std::size_t first = 0; first < segments.size(); first += kPieceBatchSize) {
        const std::size_t last = std::min<std::size_t>(segments.size(), first + kPieceBatchSize);
        scratch->edges.count = 0;
        for (std::size_t i = first; i < last; ++i) {
            addEdge(MakeEdgeKey(segments[i].first, segments[i].second));
        }
        MakeSegmentPieces(scratch->edges, origin, direction, kPieceEpsilon, scratch->edgePieces);
        for (int e = 0; e < scratch->edges.count; ++e) set.AddPiece(scratch->edgePieces.Piece(e));
    }

    if (GetTraceLevel() >= kTraceLevelProgress)
        TraceLog("Created and pushed %d hyperbolic pieces (%0.6lf)\n", static_cast<int>(set.pieces.size()),
                 timer.ElapsedSeconds());
}
