#pragma once
// Named constants of the curve approximation (line-and-arc conversion and small
// fillet removal). Lengths are in model units, angles in degrees unless the name
// says otherwise. Each value carries the reason for it.
#include "IwConstants.h"
#include "IwStatus.h"

namespace Orvant {

// ---------------------------------------------------------------------------------
// Statuses
// ---------------------------------------------------------------------------------

// Success and failure are the kit's kStatusSuccess and kStatusFailure (IwStatus.h);
// kStatusFailure is a failure found by the algorithms themselves (the circle fit for a
// dimension other than 2 or 3, a split asked of a curve that has no context to put
// its pieces in).

// Some point of an input curve is off the XY plane by more than the planarity epsilon.
constexpr long kStatusNotInXYPlane = 13369345;  // 0xCC0001

// The fit tolerance is below what double precision resolves at the size of the
// input curves (MinFitTolerance): no fit could be shown to hold.
constexpr long kStatusToleranceTooSmall = 13369346;  // 0xCC0002

// ---------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------

// Planarity epsilon until the caller sets one: only rounding noise is off-plane-free.
constexpr double kDefaultEpsilon = 1e-12;

// Smallest fit tolerance relative to the size of the curves (their largest absolute
// coordinate): about 4500 units in the last place of a double at that size. The
// deviation tests subtract coordinates of that size and find nearest points to a few
// ulps of it, so a tolerance must stay well above that noise for a fit to be shown
// to hold; 1e-12 leaves three orders of magnitude for it.
constexpr double kMinRelativeFitTolerance = 1e-12;

// ---------------------------------------------------------------------------------
// Deviation test
// ---------------------------------------------------------------------------------

// Sample points per curve in the two-sided deviation test: the fractions
// k * kDeviationSampleStep, k = 0 .. kDeviationSampleCount - 1, both ends included.
constexpr int kDeviationSampleCount = 17;
constexpr double kDeviationSampleStep = 0.0625;

// ---------------------------------------------------------------------------------
// Primitives
// ---------------------------------------------------------------------------------

// A sweep whose half-angle has a sine below this is no arc: it refuses sweeps within
// about 0.1146 degrees of a multiple of 360, empty sweeps and full circles alike,
// where the three-point circle is either meaningless or closes on itself.
constexpr double kMinArcHalfSweepSine = 0.001;
// The same limit as a sweep: 2 asin(0.001) radians, about 0.1146 degrees.
constexpr double kMinArcSweepRadians = 0.0020000003333334;

// Radians per degree, and degrees per radian as the circle fit uses it.
constexpr double kRadiansPerDegree = IW_PI / 180.0;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Dimension of the curves the approximators make and of the points they fit: points
// in space, taken as given (their z is checked against the XY plane elsewhere).
constexpr int kSpaceDimension = 3;

// The fullCircle argument of FitArcThroughPoints: the three points bound an arc.
constexpr int kArcNotFullCircle = 0;

// Full turn in degrees.
constexpr double kFullTurnDegrees = 360.0;

// Two lines in the XY plane are parallel when |cross| falls to this fraction of the
// product of their lengths or below; the floor of that product keeps a point-like
// line from dividing by zero.
constexpr double kMinLineLengthProduct = 1e-12;

// The weight the kit reports for a control point without weight (the lowest double):
// such a point is not divided by it.
constexpr double kUnweightedControlPoint = -1.7976931348623157e308;

// Samples per span when a circular arc is asked for its own parameters: an arc
// answers exactly whatever the count, which only matters for curves of other kinds.
constexpr unsigned long kArcQuerySamples = 5;

// Lowest y the upper half-plane test allows: rounding below the X axis is tolerated,
// a real dip is not.
constexpr double kUpperHalfPlaneMinY = -1e-12;

// Split at curvature points: samples per knot span of the line test, the kit's
// property type of curvature extrema and inflection points, the tolerance of that
// analysis (the planarity of the control points, far below any fit tolerance), and
// Gauss nodes per span of the lengths that pass over points too close together.
constexpr unsigned long kPropertySplitLineSamples = 16;
constexpr unsigned long kCurvaturePointsProperty = 1;
constexpr double kPropertyAnalysisTolerance = 1e-5;
constexpr unsigned long kPropertySplitLengthPoints = 3;

// ---------------------------------------------------------------------------------
// Circular arcs approximator
// ---------------------------------------------------------------------------------

// At most this many further merging passes after the first one: each pass merges
// neighbouring primitives again; beyond three the count rarely drops.
constexpr int kMaxFurtherPasses = 3;

// Deepest halving of a piece in the subdivision. Above the tolerance floor (a 1e-12
// part of the curves' size) halves fit a segment some forty halvings down; the bound
// keeps the recursion shallow should a parametrisation not shrink the halves.
constexpr int kMaxSubdivisionDepth = 64;

// New knots per span for the control polygon of a piece in the line fit: the refined
// polygon hugs the curve closely enough for the band test to be a fair one.
constexpr unsigned long kLineFitKnotsPerSpan = 12;

// A squared length below this is no direction (a line fit between coinciding ends, a
// biarc end tangent of zero length); a unit vector is within it of length 1.
constexpr double kZeroSquaredLength = 1e-24;

// Nodes per knot span of the length estimate that finds the middle of a run by
// length (the arc fit's third middle point).
constexpr unsigned long kArcMiddleLengthPoints = 5;

// Samples per knot span of the arc test on the two halves of a biarc.
constexpr unsigned long kBiarcArcTestSamples = 5;

// The knot vector of the biarc: two rational quadratic arcs that meet at 0.5.
constexpr int kBiarcControlPointCount = 5;
constexpr int kBiarcLastControlPointIndex = 4;
constexpr int kBiarcLastKnotIndex = 7;
constexpr short kBiarcDegree = 2;
constexpr double kBiarcJoinParameter = 0.5;

// ---------------------------------------------------------------------------------
// Small fillet remover
// ---------------------------------------------------------------------------------

// Samples per knot span of the line test that picks out long lines, and nodes per
// span of their length estimate.
constexpr unsigned long kLongLineSamples = 16;
constexpr unsigned long kLongLineLengthPoints = 16;

// A long line is at least tolerance / kLongLineTolerancePart long (ten tolerances):
// shorter straight pieces are themselves treated as part of a fillet or chamfer.
constexpr double kLongLineTolerancePart = 0.1;

// Two long lines whose angle has a sine of at most this (about 5.74 degrees) meet too
// flatly for a stable corner point: no join.
constexpr double kFilletJoinParallelSine = 0.1;

// The corner must lie in the half of each long line nearer the corner, or beyond it.
constexpr double kFilletJoinMinLineParameter = 0.5;

}  // namespace Orvant
