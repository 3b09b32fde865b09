#include "ConstructHyperbolicPieces.h"

#include "CalculatorConstants.h"
#include "MakeSegmentPiece.h"
#include "MakeTrianglePiece.h"
#include "ScopedTimer.h"
#include "TraceLevel.h"
#include "TraceLog.h"

void AddEdgePiece(PieceConstructionContext& context, int i, int j) {
  const EdgeKey key = MakeEdgeKey(i, j);
  if (!context.edges.Insert(key)) return;
  context.set.AddPiece(MakeSegmentPiece(context.points[key.a], context.points[key.b],
                                        context.origin, context.direction, kPieceEpsilon));
}

void ConstructHyperbolicPieces(const std::vector<Point<double, 3>>& points,
                               const std::vector<Point<int, 3>>& triangles,
                               const std::vector<std::pair<int, int>>& segments,
                               const Point<double, 3>& origin, const Point<double, 3>& direction,
                               HyperbolicPieceSet& set) {
  EdgeSet edges(2 * triangles.size() + segments.size());
  ScopedTimer timer(kTimerPieces);
  PieceConstructionContext context{edges, points, origin, direction, set};
  for (const Point<int, 3>& triangle : triangles) {
    AddEdgePiece(context, triangle[0], triangle[1]);
    AddEdgePiece(context, triangle[1], triangle[2]);
    AddEdgePiece(context, triangle[2], triangle[0]);
    HyperbolicPiece piece;
    if (MakeTrianglePiece(points[triangle[0]], points[triangle[1]], points[triangle[2]], origin,
                          direction, kPieceEpsilon, piece))
      set.AddPiece(piece);
  }
  for (const std::pair<int, int>& segment : segments)
    AddEdgePiece(context, segment.first, segment.second);
  if (GetTraceLevel() >= kTraceLevelProgress)
    TraceLog("Created and pushed %d hyperbolic pieces (%0.6lf)\n",
             static_cast<int>(set.pieces.size()), timer.ElapsedSeconds());
}
