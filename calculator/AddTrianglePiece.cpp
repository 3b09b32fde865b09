/*
 * Looks up the triangle's corners by index and stores a piece in the context's set only when
 * MakeTrianglePiece returns true.
 */
#include "AddTrianglePiece.h"

#include "CalculatorConstants.h"
#include "MakeTrianglePiece.h"

void AddTrianglePiece(PieceConstructionContext& context, const Point<int, 3>& triangle) {
    HyperbolicPiece piece;
    if (MakeTrianglePiece(context.points[triangle[0]], context.points[triangle[1]], context.points[triangle[2]],
                          context.origin, context.direction, kPieceEpsilon, piece))
        context.set.AddPiece(piece);
}
