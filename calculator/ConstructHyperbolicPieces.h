// Step r2: the hyperbolic pieces of every edge (once) and of every triangle.
#pragma once

#include <utility>
#include <vector>

#include "EdgeSet.h"
#include "HyperbolicPieceSet.h"
#include "Point.h"

// What AddEdgePiece needs: the edges seen so far, the input points, the axis and the set.
struct PieceConstructionContext {
    EdgeSet& edges;
    const std::vector<Point<double, 3>>& points;
    const Point<double, 3>& origin;
    const Point<double, 3>& direction;
    HyperbolicPieceSet& set;
};

// Inserts the edge (i, j); if it is new, appends the segment piece of the edge, the point of
// the smaller index as its first end.
void AddEdgePiece(PieceConstructionContext& context, int i, int j);

// Appends to set, in this order: per triangle (i0, i1, i2) the pieces of its new edges
// (i0, i1), (i1, i2), (i2, i0) and then its own piece when it has one; after all triangles the
// pieces of the new segment edges. Indices must lie within points. Runs under the timer
// "r2_ConstructHyperbolicPieces" and logs the piece count at trace level 3.
void ConstructHyperbolicPieces(const std::vector<Point<double, 3>>& points, const std::vector<Point<int, 3>>& triangles,
                               const std::vector<std::pair<int, int>>& segments, const Point<double, 3>& origin,
                               const Point<double, 3>& direction, HyperbolicPieceSet& set);
// The same with the edges kept in edges, which is cleared first (its storage is reused, so
// repeated calculations need not allocate their edge tables again).
void ConstructHyperbolicPieces(const std::vector<Point<double, 3>>& points, const std::vector<Point<int, 3>>& triangles,
                               const std::vector<std::pair<int, int>>& segments, const Point<double, 3>& origin,
                               const Point<double, 3>& direction, HyperbolicPieceSet& set, EdgeSet& edges);
