#pragma once
// The kit's own tolerances and limits, in one place. Lengths are in model units
// (the host works in millimetres), angles in radians unless the name says degrees.
// Open CASCADE's own tolerances stay behind these names.

namespace kit {

// A direction shorter than this carries no direction at all; chosen far below any
// model length but above the range where squaring a component underflows.
constexpr double kZeroVectorLength = 1e-100;

// Two axes whose sine of angle is at most this count as parallel: beyond about
// 1e-10 the second axis of an orthonormalised frame is mostly rounding noise.
constexpr double kParallelAxesSine = 1e-10;

// A line segment shorter than this has no usable direction; it is far below
// Open CASCADE's confusion distance (1e-7), so no real edge is refused.
constexpr double kMinLineLength = 1e-12;

// Relative slack (of the interval length) for a parameter just outside a curve's
// interval: sampling at fractions of an interval lands a few ulps off its ends.
constexpr double kRelativeParameterSlack = 1e-9;

// Distinct knots closer than this (relative to the knot range) are the same knot;
// it keeps rounding in inserted knots from making hair-thin spans.
constexpr double kRelativeKnotTolerance = 1e-12;

// A pivot smaller than this fraction of the largest matrix entry makes a linear
// system singular: three points whose collinearity is only spoiled by rounding
// give pivots around 1e-16 relative, true (if flat) triangles far above 1e-12.
constexpr double kSingularPivotRatio = 1e-12;

// Scale factors whose magnitudes agree to this relative amount are one uniform
// scale (a circle stays a circle under it).
constexpr double kUniformScaleRatio = 1e-12;

// A weight at or below this is not a usable rational weight (Open CASCADE refuses
// weights at gp::Resolution()); the kit refuses it before handing it over.
constexpr double kMinWeight = 1e-12;

// Floor for a caller's geometric tolerance of 0 in the line test: rounding in
// evaluation leaves about 1e-15 relative of the curve's size.
constexpr double kRelativeZeroTolerance = 1e-12;

// Default extent within which IwPointSet3d classifies points as coincident, on one
// line or on one plane: ten times Open CASCADE's confusion distance, the precision
// of B-rep data read from files.
constexpr double kPointSetTolerance = 1e-6;

// Accuracy of converting an Open CASCADE curve without an exact kit form (offset
// curves and the like) into a B-spline: Open CASCADE's confusion distance.
constexpr double kCurveConversionTolerance = 1e-7;

// Largest number of points a tessellation may produce; a tolerance tiny against the
// curve's size fails instead of exhausting memory.
constexpr unsigned long kMaxTessellationPoints = 1000000;

// Largest number of control points of a kit B-spline (also after knot insertion):
// far beyond any real curve, it keeps a bad count from exhausting memory.
constexpr unsigned long kMaxControlPoints = 1000000;

// Regula falsi steps of the root search behind exact extremes; each halves the
// bracket at worst, so this many reach machine precision from any sample step.
constexpr int kExtremaRootIterations = 200;

// Sample points per knot span for the root search behind tight boxes and planarity
// deviations, per degree of the span (a rational span of degree p has a derivative
// numerator of degree 2p - 2, so 4 samples per degree brackets its roots).
constexpr int kExtremaSamplesPerDegree = 4;

// Gauss-Legendre nodes per knot span of the length behind the degeneracy test: that
// length is only compared with a tolerance, and ten nodes give it to far better
// than a percent on any span.
constexpr unsigned long kDegenerateLengthPointsPerSpan = 10;

// A curvature times the curve's size, or a curvature slope (by arc length) times the
// size squared, below this is rounding noise: on an arc or a straight piece the values
// computed from derivatives come out around 1e-14, real turns of a curve are far
// above 1e-9.
constexpr double kRelativeCurvatureNoise = 1e-9;

// Fewest sample points per knot span in the arc test, whatever the caller asks for.
constexpr unsigned long kMinArcSamplesPerSpan = 4;

// Largest angle (radians) of one rational quadratic span of a circle: beyond a
// quarter turn the middle control point moves far out and its weight drops to 0.
constexpr double kMaxArcSpanAngle = 1.5707963267948966;

// Relative slack on an arc's sweep: 360 degrees converted to radians and back may
// land a few ulps above a full turn.
constexpr double kRelativeSweepSlack = 1e-12;

// Largest number of pieces and degree of the B-spline that approximates an Open
// CASCADE curve without an exact B-spline form (offset curves and the like).
constexpr int kApproxMaxSegments = 1000;
constexpr int kApproxMaxDegree = 9;

// Newton steps of a nearest-point refinement before giving up; it converges
// quadratically from a sample that brackets the minimum, so a handful suffice.
constexpr int kNearestPointIterations = 30;

// Open CASCADE's largest B-spline degree.
constexpr int kMaxDegree = 25;

// Smallest sine of the angle between chord and end tangent for which a biarc is
// built: below it an end tangent points (almost) straight back along the chord and
// an arc would sweep 180 degrees or more.
constexpr double kMinBiarcWeight = 1e-9;

}  // namespace kit

namespace kit {

// Accuracy of the arc-length reparametrisation of a curve: Open CASCADE's confusion
// distance, like every other approximation of the kit.
constexpr double kArcLengthTolerance = 1e-7;

// Half the side of the natural UV domain of a plane made from a point and a normal
// (the largest single-precision value divided by 100): unbounded for any model,
// finite for callers that take the domain's size.
constexpr double kUnboundedPlaneHalfSize = 3.4028234663852885e36;

}  // namespace kit
