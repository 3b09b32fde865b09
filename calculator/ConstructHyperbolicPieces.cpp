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

// Triangles whose edge buckets are prefetched ahead of their insertion, so that an insertion
// seldom waits for memory.
constexpr std::size_t kEdgeLookahead = 16;
// Triangles per block: each adds at most three new edges to the edge batch.
constexpr int kTrianglesPerBlock = kPieceBatchSize / 3;
// Pieces of a block at most: three edges and one triangle piece per triangle.
constexpr int kPiecesPerBlock = 4 * kTrianglesPerBlock;
// The place of the pieces that are thrown away (those of triangles without one): the spare
// entry after the block's pieces.
constexpr int kDiscardedPiece = kPiecesPerBlock;
// The piece storage prefetched per triangle of a block: two cache lines. A closed mesh has
// about 2.2 pieces (90 bytes) per triangle.
constexpr std::size_t kCacheLineBytes = 64;
constexpr std::size_t kPieceBytesPerTriangle = 2 * kCacheLineBytes;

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
    // inserted in order and the pieces of the new edges computed as another batch; then every
    // piece is written to its place in the order of the plain loop (per triangle its new edges,
    // then its own piece), and the block's pieces are appended at once.
    struct Scratch {
        PieceBatch triangles;
        PieceBatchResult trianglePieces;
        PieceBatch edges;
        PieceBatchResult edgePieces;
        // The keys that the insertions found new, in order.
        EdgeKey newEdges[kPieceBatchSize];
        // The places in `pieces` of the new edges' pieces and of the triangle pieces.
        int edgePlaces[kPieceBatchSize];
        int trianglePlaces[kTrianglesPerBlock];
        HyperbolicPiece pieces[kPiecesPerBlock + 1];
        TriangleEdges ring[kEdgeLookahead];
    };
    const std::unique_ptr<Scratch> scratch = std::make_unique<Scratch>();
    const auto load = [&](double* x, double* y, double* z, int lane, int index) {
        const Point<double, 3>& p = points[index];
        x[lane] = p[0];
        y[lane] = p[1];
        z[lane] = p[2];
    };
    // The ends of the first count new edges, a lane each, and their pieces.
    const auto makeNewEdgePieces = [&](int count) {
        PieceBatch& batch = scratch->edges;
        batch.count = count;
        for (int i = 0; i < count; ++i) {
            const EdgeKey& key = scratch->newEdges[i];
            load(batch.ax, batch.ay, batch.az, i, key.a);
            load(batch.bx, batch.by, batch.bz, i, key.b);
        }
        MakeSegmentPieces(batch, origin, direction, kPieceEpsilon, scratch->edgePieces);
    };

    // The edges of triangle t in the order (i0, i1), (i1, i2), (i2, i0), their buckets
    // prefetched kEdgeLookahead triangles before they are inserted.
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

        // The storage that the block's pieces will take (as far as the capacity reaches) is
        // prefetched while the edges are inserted, a little per triangle (all at once would
        // overflow the processor's queue of misses), so that the append finds it in the cache.
        const std::size_t end = set.pieces.size();
        const char* storage = reinterpret_cast<const char*>(set.pieces.data() + end);
        const std::size_t room = (set.pieces.capacity() - end) * sizeof(HyperbolicPiece);
        // Every key is recorded in the next entry, but only a new one takes it (no branch on
        // the answer); the places follow from the counts of new edges and triangle pieces so
        // far. A triangle without a piece gets the place kDiscardedPiece.
        int newEdges = 0, trianglePieces = 0;
        for (int j = 0; j < blockSize; ++j) {
            const std::size_t t = first + j;
            const TriangleEdges current = ring[t % kEdgeLookahead];
            if (t + kEdgeLookahead < count) stage(t + kEdgeLookahead);
            const std::size_t offset = j * kPieceBytesPerTriangle;
            if (offset + kPieceBytesPerTriangle <= room) {
                for (std::size_t line = 0; line < kPieceBytesPerTriangle; line += kCacheLineBytes)
                    __builtin_prefetch(storage + offset + line, 1, 3);
            }
            for (int e = 0; e < 3; ++e) {
                const bool added = edges.Insert(current.keys[e]);
                scratch->newEdges[newEdges] = current.keys[e];
                scratch->edgePlaces[newEdges] = newEdges + trianglePieces;
                newEdges += added;
            }
            const bool valid = scratch->trianglePieces.valid[j] != 0.0;
            scratch->trianglePlaces[j] = valid ? newEdges + trianglePieces : kDiscardedPiece;
            trianglePieces += valid;
        }
        makeNewEdgePieces(newEdges);

        HyperbolicPiece* pieces = scratch->pieces;
        for (int i = 0; i < newEdges; ++i) pieces[scratch->edgePlaces[i]] = scratch->edgePieces.Piece(i);
        for (int j = 0; j < blockSize; ++j) pieces[scratch->trianglePlaces[j]] = scratch->trianglePieces.Piece(j);
        set.AddPieces(pieces, newEdges + trianglePieces);
    }

    // The new edges of the polylines, a batch at a time.
    for (std::size_t first = 0; first < segments.size(); first += kPieceBatchSize) {
        const std::size_t last = std::min<std::size_t>(segments.size(), first + kPieceBatchSize);
        int newEdges = 0;
        for (std::size_t i = first; i < last; ++i) {
            const EdgeKey key = MakeEdgeKey(segments[i].first, segments[i].second);
            const bool added = edges.Insert(key);
            scratch->newEdges[newEdges] = key;
            newEdges += added;
        }
        makeNewEdgePieces(newEdges);
        HyperbolicPiece* pieces = scratch->pieces;
        for (int i = 0; i < newEdges; ++i) pieces[i] = scratch->edgePieces.Piece(i);
        set.AddPieces(pieces, newEdges);
    }

    if (GetTraceLevel() >= kTraceLevelProgress)
        TraceLog("Created and pushed %d hyperbolic pieces (%0.6lf)\n", static_cast<int>(set.pieces.size()),
                 timer.ElapsedSeconds());
}
