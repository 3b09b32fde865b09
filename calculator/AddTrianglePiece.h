// The triangle piece of step r2, one triangle at a time.
#pragma once

#include "ConstructHyperbolicPieces.h"
#include "Point.h"

// Appends to context.set the piece of the inside of the triangle (indices into context.points)
// when it has one (MakeTrianglePiece with the pieces' epsilon); a degenerate triangle, one
// whose plane is perpendicular to the axis, or one the cutting plane only touches adds
// nothing. The edges are not touched (AddEdgePiece does those). Indices must lie within
// context.points.
void AddTrianglePiece(PieceConstructionContext& context, const Point<int, 3>& triangle);
