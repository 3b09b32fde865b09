#pragma once
// The pieces of "ZOKH_GetRotationalContour" and "ZOKH_GetRotationalContourOfEnts"
// (GetRotationalContourZOKH in SarnetHandlers.h): the readers that feed entities into
// the revolved solid calculator, the curve end-point query and the gap message.
#include <limits>
#include <string>

#include "IwCurve.h"
#include "IwStatus.h"
#include "IwVector3d.h"
#include "OVId.h"
#include "UnknownPTR.h"

class RevolvedSolidCalculatorInterface;

namespace Orvant {

// Points per knot span of the line test that picks a curve's tessellation minimum.
constexpr ULONG kContourLineTestSamplesPerSpan = 5;
// Fewest points of a curve's polyline: a line needs its ends only (the kit never
// gives fewer than two), any other curve at least ten so that a bulge is kept.
constexpr ULONG kContourMinPointsOfLine = 1;
constexpr ULONG kContourMinPointsOfCurve = 10;
// The smallest profile piece is half the modelling tolerance: shorter pieces carry
// no shape that the tolerance can tell apart.
constexpr double kContourMinStepFactor = 0.5;
// Gaps along the axis up to ten modelling tolerances are bridged whatever the
// script's gap tolerance: that small a gap is meshing noise, not disconnected bodies.
constexpr double kContourGapToleranceFactor = 10.0;
// The fourth value of a piece's control points: the lowest finite double marks a
// control point without weight (a plain cubic Bezier curve).
constexpr double kContourNoWeight = std::numeric_limits<double>::lowest();
// The kit curve of one profile piece: a cubic Bezier curve in space, four control
// points (last index 3) over the eight knots 0, 0, 0, 0, 1, 1, 1, 1 (last index 7).
constexpr ULONG kPieceCurveDimension = 3;
constexpr ULONG kPieceCurveLastControlPoint = 3;
constexpr ULONG kPieceCurveLastKnot = 7;
constexpr short kPieceCurveDegree = 3;

// Finest fit tolerance for input that reaches a distance M from the world origin (the
// axis origin counted as well): M times this (2^-40, about 9.1e-13, some four
// thousand units in the last place of M). Squared distances, the fit's samples and
// the world coordinates of the contour all round at that scale, so a finer tolerance
// could never be told apart from rounding noise: the fit would chase it until its
// pieces collapsed.
constexpr double kContourToleranceRelativeResolution = 0x1p-40;
// Working storage of one contour calculation per slice of its grid (one slice per
// stepSize along the input's axial extent): the grid's three doubles and the fit's
// samples; measured on a turned part at a peak of 105 to 120 bytes.
constexpr double kContourBytesPerSlice = 128.0;
// The most working storage a contour calculation may take: 1 GiB, a sane share of a
// workstation, reached near eight million slices (some ten seconds of work). A step
// that would need more is refused before anything is allocated.
constexpr double kContourMaxWorkingBytes = 1024.0 * 1024.0 * 1024.0;

// The gap report's message template, translated before use.
constexpr const char* kGapMessageTemplate =
    "Detected a large gap along axis near point {%0.3lf, %0.3lf, %0.3lf}, gapSize = %0.3g. Check if solids are "
    "disconnected or try to increase gapTolerance = %0.3g. ";

// Feeds the display mesh of the entity that `entity` names into `calculator`: the
// entity's graphic object is brought up to date (the drawing's state is set to take
// updates for it and restored afterwards, also when an error passes), then the
// triangles of every mesh primitive go in with one AddTriangles call per mesh (faces
// read as triangles, three indices each). False when the graphic object has no data;
// true otherwise, also when it holds no mesh. An empty or wrong handle throws
// "Uninitialized UnknownPTR" (translated, by value).
bool AddEntityMeshToCalculator(UnknownPTR<OVId> entity, RevolvedSolidCalculatorInterface* calculator);

// Feeds every curve of the curve-array entity that `entity` names into `calculator`
// as one polyline: the kit's tessellation over the natural interval within
// fitTolerance, with at least kContourMinPointsOfLine points for a line (within
// fitTolerance) and kContourMinPointsOfCurve for any other curve. A curve whose
// tessellation fails or gives no point is skipped without a message. True when at
// least one polyline went in. Throws (service errors) "Not a curves array" for a
// missing entity or one of another type, "Curves array is null" when its kernel
// object is no curve array and "null curve" for a null curve in it.
bool AddCurvesToCalculator(UnknownPTR<OVId> entity, RevolvedSolidCalculatorInterface* calculator, double fitTolerance);

// The end point of `curve` when `end`, else its start point (IwCurve::GetEnds); an
// unset vector when the kit cannot tell them.
IwVector3d GetCurveEndPoint(const IwCurve* curve, bool end);

// The gap message from `pattern` (kGapMessageTemplate or a translation of it) in the
// manner of printf with the position's x, y, z, the gap size and the gap tolerance.
// The text is as long as it needs to be. A pattern whose conversions are not five
// floating-point ones for doubles (a faulty translation) is not used: the untranslated
// template takes its place.
std::string FormatGapMessage(const std::string& pattern, const IwVector3d& position, double gapSize,
                             double gapTolerance);

}  // namespace Orvant
