#pragma once
// Records shared by the start search and the walk of the planar contour tracer.
// Plain values, copied freely; curve pointers are never owned.
#include "IwExtent.h"
#include "IwVector3d.h"

class IwCurve;

namespace Orvant {
namespace tracer {

// A position on a piece from which the walk goes on. `regionOnRight`: the traced
// figure lies to the right of the piece's own parametric direction (seen from +Z),
// the outside to its left. The empty form {false, 0, unset point, no curve} means
// that there is no start.
struct ContourEnd {
    bool regionOnRight = false;
    double param = 0.0;
    IwVector3d point;
    IwCurve* curve = nullptr;
};

// A piece at a junction, with the parameter of its end that touches the junction.
struct JunctionCandidate {
    IwCurve* curve = nullptr;
    double param = 0.0;
};

// The piece chosen at a junction, with its orientation and the parameter of its end
// at the junction; empty: no curve.
struct JunctionChoice {
    bool regionOnRight = false;
    double param = 0.0;
    IwCurve* curve = nullptr;
};

struct CurvePoint {
    IwVector3d point;
    double param = 0.0;
};

// One crossing of a probe line with a curve: the parameters on the probe and on the
// curve, and the probe's point there; empty: no curve.
struct ProbeHit {
    double lineParam = 0.0;
    double curveParam = 0.0;
    IwVector3d point;
    IwCurve* curve = nullptr;
};

// A crossing of a probe near an end of the crossed curve.
struct VertexHit {
    double lineParam = 0.0;
    double curveParam = 0.0;
    IwCurve* curve = nullptr;
};

// The end of a piece nearer to a junction point: its Euclidean distance, parameter
// (a or b) and point.
struct EndDistance {
    double distance = 0.0;
    double param = 0.0;
    IwVector3d point;
};

// A piece at one of its ends, evaluated a small step inside: the evaluation
// parameter, the signed curvature (negative when the piece bends to the outside of
// the figure), the tangent pointing out of the piece through that end, and the
// point there.
struct EndTangent {
    double param = 0.0;
    double signedCurvature = 0.0;
    IwVector3d tangent;
    IwVector3d point;
};

// A piece's natural interval with its points at the maximum and at the minimum.
struct CurveEnds {
    IwExtent1d interval;
    IwVector3d endPoint;
    IwVector3d startPoint;
};

}  // namespace tracer
}  // namespace Orvant
