#pragma once
// The choice of the planar contour tracer at a junction: of the pieces that touch
// the end of the incoming piece, the one that keeps to the outside of the figure.
#include <array>
#include <cstddef>
#include <vector>

#include "ContourTracerRecords.h"
#include "IwVector3d.h"

class IwCurve;

namespace Orvant {
namespace tracer {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The rotation by `angle` radians about the unit `axis` (Rodrigues' formula,
// cos I + sin [axis]x + (1 - cos) axis axis^T): counter-clockwise for a positive
// angle seen from the axis' tip.
Matrix3 AxisAngleMatrix(const IwVector3d& axis, double angle);

// The arc-length tangent of `curve` a step inside the end that t is near (t + step
// near the start, t - step otherwise), turned counter-clockwise by pi/2 about +Z:
// the normal to the left of the parametric direction. The zero vector when the
// curve cannot be evaluated there.
IwVector3d LeftNormal(const IwCurve* curve, double t, double step);

// `curve` at the end that t is near, evaluated `step` (in parameter) inside it; see
// EndTangent. `regionOnRight` is the piece's orientation: the figure lies to the
// right of its parametric direction. The sign of the curvature comes from the side
// on which the piece lies 100 steps further inside, against the normal that points
// to the outside of the figure: negative when it bends to the outside. A step that
// would leave the natural interval stops at its far end. Evaluations that fail
// leave zero vectors and a curvature of 0.
EndTangent EvaluateEndTangent(const IwCurve* curve, double t, bool regionOnRight, double step);

// The order of candidates at a junction. With `figureOnLeft` (the figure lies to
// the left of the walking direction) the candidate reached first when turning
// counter-clockwise from the way back along the incoming piece comes first,
// otherwise the one reached last; of two that leave in exactly the same direction,
// the one of smaller signed curvature. A strict weak order over the indices of
// `candidates`.
struct JunctionAngleLess {
    const std::vector<EndTangent>& candidates;
    const EndTangent& incoming;
    bool figureOnLeft;

    bool operator()(std::size_t i, std::size_t j) const;
};

// The continuation of the walk at the junction reached by `arrival` (the incoming
// piece and the parameter at which the walk arrives, near one of its ends), whose
// orientation is `regionOnRight`: the candidate that keeps to the outside, with its
// own orientation and the parameter of its end at the junction. Candidates in equal
// order keep theirs. The empty JunctionChoice without candidates.
JunctionChoice ChooseNextCurve(const JunctionCandidate& arrival, bool regionOnRight,
                               const std::vector<JunctionCandidate>& candidates);

}  // namespace tracer
}  // namespace Orvant
