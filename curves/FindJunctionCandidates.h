#pragma once
// End queries of the planar contour tracer's walk: the far end of a piece, the ends
// of pieces near a point, and the pieces that meet at a junction.
#include <vector>

#include "ContourTracerRecords.h"
#include "IwVector3d.h"

class IwCurve;

namespace Orvant {
namespace tracer {

// The end of `curve` opposite to t: the start a when a < t, else the end b; with its
// point. So t = a gives b, and t = b (b > a) gives a. The empty CurvePoint for a
// null curve.
CurvePoint OppositeEnd(const IwCurve* curve, double t);
IwVector3d OppositeEndPoint(const IwCurve* curve, double t);

// The natural interval of `curve` with its points at the maximum and the minimum;
// unset points for a null curve.
CurveEnds GetCurveEnds(const IwCurve* curve);

// Two points are near within a tolerance when every coordinate differs by at most
// the tolerance and their distance is at most the tolerance (both inclusive).
bool PointsNear(const IwVector3d& p, const IwVector3d& q, double tolerance);

// `point` is near the start or the end of `curve` (false for null).
bool IsAtCurveEnd(const IwCurve* curve, const IwVector3d& point, double tolerance);

// The two curves have the same pair of end points, in the same or the reverse
// order (false when either is null).
bool CurvesShareEnds(const IwCurve* a, const IwCurve* b, double tolerance);

// The pieces of `remaining` that meet at `point`, each with the parameter of its end
// nearer to the point (the end b when both are equally far): first the nearest
// piece, however far it is (so the walk bridges a gap), then every other piece
// whose nearer end lies closer than `tolerance` (strictly), by increasing distance;
// pieces at equal distance keep the order of `remaining`. Null entries are
// skipped; an empty list gives an empty answer.
std::vector<JunctionCandidate> FindJunctionCandidates(const IwVector3d& point, const std::vector<IwCurve*>& remaining,
                                                      double tolerance);

// FindJunctionCandidates for a walk over a fixed set of pieces that takes them one
// by one, in time about the number of pieces near the junction rather than of all
// remaining pieces: the ends of the pieces are kept in a grid of the tolerance's
// size. The answer equals FindJunctionCandidates over the pieces not yet taken, in
// the order of `pieces`; only where no remaining end lies within the tolerance (a
// gap to bridge) are all remaining pieces looked at. The pieces must stay as they
// are while the index is used.
class JunctionIndex {
  public:
    JunctionIndex(const std::vector<IwCurve*>& pieces, double tolerance);
    JunctionIndex(const JunctionIndex&) = delete;
    JunctionIndex& operator=(const JunctionIndex&) = delete;
    ~JunctionIndex();

    // Every occurrence of `curve` leaves the remaining pieces.
    void Take(const IwCurve* curve);

    std::vector<JunctionCandidate> Candidates(const IwVector3d& point) const;

  private:
    struct Data;
    Data* data;
};

}  // namespace tracer
}  // namespace Orvant
