#pragma once
// Geometric queries of the planar contour tracer's start search over a set of
// curves: boxes, end points, the lowest end, probe lines and kit-array conversions.
// Null curves in a list are skipped.
#include <utility>
#include <vector>

#include "ContourTracerRecords.h"
#include "IwExtent.h"
#include "IwSolution.h"
#include "IwTA.h"
#include "IwVector3d.h"

class IwCurve;
class IwLine;

namespace Orvant {
namespace tracer {

// The kit's (control-point) box of every curve over its natural interval, in list
// order. A curve whose box the kit cannot give contributes an empty box.
std::vector<IwExtent3d> CurveBoxes(const std::vector<IwCurve*>& curves);

// The box spanning all `boxes`: MinCorner of their minimum corners and MaxCorner of
// their maximum corners. Empty boxes are left out; without any box the corners
// are those of MinCorner and MaxCorner of an empty list.
IwExtent3d UniteBoxes(const std::vector<IwExtent3d>& boxes);

// Componentwise minimum (maximum) of `points`; an empty list gives the largest
// double (its negative) in every component.
IwVector3d MinCorner(const std::vector<IwVector3d>& points);
IwVector3d MaxCorner(const std::vector<IwVector3d>& points);

// Start point then end point of every curve, in curve order.
std::vector<IwVector3d> CollectEndPoints(const std::vector<IwCurve*>& curves);

// The end of `curve` that comes first under PointLexLess, with its parameter: the
// start only when it comes strictly first (a closed curve gives its end b). The
// empty CurvePoint for a null curve.
CurvePoint LowestEnd(const IwCurve* curve);
IwVector3d LowestEndPoint(const IwCurve* curve);

// The curve whose LowestEndPoint comes first under PointLexLess, with that point;
// {null, unset point} for a list without curves.
std::pair<IwCurve*, IwVector3d> LowestCurve(const std::vector<IwCurve*>& curves);

// A new line in the host's global kit context from (x0, y, 0) to (x1, y, 0), owned
// by the caller; null when the kit refuses the segment (x0 = x1, values that are
// not finite).
IwLine* MakeHorizontalProbe(double y, double x0, double x1);

// MakeHorizontalProbe over x from -3.4028234663852885e36 to +3.4028234663852885e36.
IwLine* MakeUnboundedProbe(double y);

// The solutions of the kit array, by index.
std::vector<IwSolution> SolutionsToVector(const IwSolutionArray& solutions);

// The pointers of the kit array in the same order.
std::vector<IwCurve*> CurveArrayToVector(const IwTA<IwCurve*>& curves);

}  // namespace tracer
}  // namespace Orvant
