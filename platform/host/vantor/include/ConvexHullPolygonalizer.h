#pragma once
#include <vector>

#include "IwCurve.h"
#include "IwVector3d.h"

namespace Orvant {

// The convex hull, in the XY plane, of points sampled on a set of curves: a quick
// outline of where a planar figure lies.
class ConvexHullPolygonalizer {
  public:
    // Keeps `curves` (not owned; null entries are skipped) for GetPolygon; the
    // curves must outlive the object.
    explicit ConvexHullPolygonalizer(const std::vector<IwCurve*>& curves);

    // Samples `samplesPerCurve` points (at least 2) on every curve, at equal steps
    // of its natural interval with both ends, and answers the corners of their
    // convex hull in the XY plane, counter-clockwise seen from +Z, from the corner
    // lowest in y (leftmost of those). The hull ignores z; the corners are sample
    // points and keep theirs. Samples on the hull's edges between corners are no
    // corners. `centroid` receives the hull's area centroid (with the corners' mean
    // z), or the mean of the corners when the hull has no area (all samples on one
    // line or in one point); `areaNormal` receives (0, 0, A), A the hull's area.
    // Without any sample (no curve, none that evaluates) the polygon is empty and
    // both vectors are (0, 0, 0).
    std::vector<IwVector3d> GetPolygon(unsigned long samplesPerCurve, IwVector3d& centroid,
                                       IwVector3d& areaNormal) const;

  private:
    std::vector<IwCurve*> m_curves;
};

}  // namespace Orvant
