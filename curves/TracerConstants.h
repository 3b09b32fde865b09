#pragma once
// Named constants of the planar outer-contour tracer. Lengths are in model units,
// parameters in the units of the curve they belong to, angles in radians (pi is the
// kit's IW_PI).
#include "IwConstants.h"

namespace Orvant {
namespace tracer {

// Tolerance of the start search, of the closing test of the walk and of the
// junction candidates: pieces that the host's splitting cut apart meet far closer.
constexpr double kTraceTolerance = 1e-4;

// Step, in curve parameter, from an end into a piece at which its end tangent is
// evaluated: close enough to stand for the end, far enough to leave a knot or cusp
// that sits exactly at the end.
constexpr double kEndStep = 1e-4;

// The side test of the curvature sign looks this many end steps further inside,
// where the bend of the piece shows clearly against rounding.
constexpr double kSideTestSteps = 100.0;

// Number of probes into which the upward sweep divides the height of the figure.
constexpr double kSweepDivisions = 1000.0;

// A quarter turn: the construction turns the pieces by +kQuarterTurn about Z, the
// end of a trace turns its chain back by -kQuarterTurn.
constexpr double kQuarterTurn = 1.5707963267948966;

// One degree: a piece that runs within it of the probe's direction is no clean
// crossing of the probe.
constexpr double kOneDegree = 0.017453292519943295;

// A piece whose tangent at the leftmost crossing lies within this angle of the
// probe's own direction touches the probe rather than crossing it: the kit finds
// touching points to about 1e-9 in angle, so the side of the tangent is noise
// there and the side the piece bends to tells where the figure lies.
constexpr double kTouchAngle = 1e-6;

// Half the length of an unbounded probe: the largest single-precision value divided
// by 100, beyond any model and still exact in single precision.
constexpr double kUnboundedProbeHalfLength = 3.4028234663852885e36;

// The largest double: the corners of an empty list of boxes.
constexpr double kLargestDouble = 1.7976931348623157e308;

// Points the host's convex hull samples on every curve for the side of the figure.
constexpr unsigned long kHullSamplesPerCurve = 10;

// Start modes of FindStartEnd and probe modes of ProbeCurves.
constexpr int kStartLowestEnd = 0;       // start search: the lowest end point
constexpr int kStartMedianProbe = 1;     // start search: one probe through the median end point
constexpr int kStartUpwardSweep = 2;     // start search: probes from the bottom upward
constexpr int kProbeLeftmostAny = 0;     // probe: leftmost crossing, nothing refused
constexpr int kProbeLeftmostClean = 1;   // probe: leftmost crossing, junctions and back-runners refused
constexpr int kProbeLeftmostVertex = 2;  // probe: leftmost crossing near an end of a piece

// The natural interval of a B-spline piece after its arc-length reparametrisation.
constexpr double kUnitIntervalMin = 0.0;
constexpr double kUnitIntervalMax = 1.0;

}  // namespace tracer
}  // namespace Orvant
