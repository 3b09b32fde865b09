#pragma once
#include "IwControlPoint.h"
#include "IwVector3d.h"

// The two NLib functions of the kit: control-point packing and the biarc fit.
// NLib functions answer 0 for success and a positive code for failure.

// The kit control point {wx, wy, wz, w}: the weighted coordinates and the weight as
// given; w = IwControlPoint::kNoWeight (the lowest double) marks a point without
// weight, whose coordinates are then the point itself.
IwControlPoint N_CPtFromWxWyWz(double wx, double wy, double wz, double w);

// Failure codes of N_FitArcToEndPtsAndTangents.
constexpr int N_FIT_ARC_BAD_INPUT = 1;  // not finite, zero tangent, or coincident end points
constexpr int N_FIT_ARC_NO_BIARC = 2;   // an arc would turn through 180 degrees or more

// A biarc: two circular arcs from start (leaving along startTangent) to end
// (arriving along endTangent) that meet with a common tangent, as one rational
// quadratic B-spline of five control points for the knot vector
// 0, 0, 0, 0.5, 0.5, 1, 1, 1 (the arcs meet at parameter 0.5). The tangents need
// not be unit vectors. The two arcs' tangent legs are equally long (the
// "equal-chord" biarc); each arc is exact (middle weight = cos of half its sweep).
// Writes controlPoints[0..4] and lastIndex = 4 and answers 0; on failure answers a
// code above and writes nothing. Tangents parallel to the chord give a straight
// biarc (weights 1).
int N_FitArcToEndPtsAndTangents(const IwVector3d& start, const IwVector3d& startTangent, const IwVector3d& end,
                                const IwVector3d& endTangent, IwControlPoint* controlPoints, int& lastIndex);
