/*
 * Boils kit curves down to boxes, corners, end points and probe lines held in plain vectors and
 * values. Boxes go from CurveBoxes to UniteBoxes, which folds their corners with MinCorner and
 * MaxCorner. The lowest-end queries rest on LowestEnd, and PointLexLess ranks both the two ends of
 * one curve and the curves among each other. No state is kept between calls, and the lines made by
 * the two probe functions are the only objects a caller has to delete.
 */
#include "CurveBoxes.h"

#include <algorithm>

#include "IwCurve.h"
#include "IwLine.h"
#include "TracerConstants.h"
#include "UnitTangent.h"
#include "Utilities.h"

namespace Orvant {
namespace tracer {

std::vector<IwExtent3d> CurveBoxes(const std::vector<IwCurve*>& curves) {
    std::vector<IwExtent3d> boxes;
    for (const IwCurve* curve : curves) {
        if (curve == nullptr) continue;
        IwExtent3d box;
        box.Init();
        // A failed call resets the box, so anything it wrote is dropped and UniteBoxes passes over
        // the entry. The entry is still pushed, which gives one box per non-null curve; after a
        // null in the list, box and curve indices differ.
        if (curve->CalculateBoundingBox(curve->GetNaturalInterval(), box) != IW_SUCCESS) box.Init();
        boxes.push_back(box);
    }
    return boxes;
}

IwExtent3d UniteBoxes(const std::vector<IwExtent3d>& boxes) {
    std::vector<IwVector3d> minima;
    std::vector<IwVector3d> maxima;
    for (const IwExtent3d& box : boxes) {
        // An empty box holds unset corners, which would swamp the minimum.
        if (!box.IsInitialized()) continue;
        minima.push_back(box.GetMin());
        maxima.push_back(box.GetMax());
    }
    IwExtent3d united;
    united.Init();
    // The two corners are folded separately, so the united minimum can take its x from one box and
    // its y from another. Boxes over x 0..2 and 5..6 give 0..6.
    united.SetMinMax(MinCorner(minima), MaxCorner(maxima));
    return united;
}

IwVector3d MinCorner(const std::vector<IwVector3d>& points) {
    // Starting from the largest double lets the first point replace every component. Points (3, 1,
    // 0) and (2, 5, 0) give (2, 1, 0), which is neither of them.
    IwVector3d corner(kLargestDouble, kLargestDouble, kLargestDouble);
    for (const IwVector3d& p : points)
        corner.Set(std::min(corner.x(), p.x()), std::min(corner.y(), p.y()), std::min(corner.z(), p.z()));
    return corner;
}

IwVector3d MaxCorner(const std::vector<IwVector3d>& points) {
    IwVector3d corner(-kLargestDouble, -kLargestDouble, -kLargestDouble);
    for (const IwVector3d& p : points)
        corner.Set(std::max(corner.x(), p.x()), std::max(corner.y(), p.y()), std::max(corner.z(), p.z()));
    return corner;
}

std::vector<IwVector3d> CollectEndPoints(const std::vector<IwCurve*>& curves) {
    std::vector<IwVector3d> points;
    for (const IwCurve* curve : curves) {
        if (curve == nullptr) continue;
        IwVector3d start;
        IwVector3d end;
        // Both points are left out together on failure, so the list holds complete pairs.
        if (curve->GetEnds(start, end) != IW_SUCCESS) continue;
        points.push_back(start);
        points.push_back(end);
    }
    return points;
}

CurvePoint LowestEnd(const IwCurve* curve) {
    CurvePoint lowest;
    if (curve == nullptr) return lowest;
    const IwExtent1d interval = curve->GetNaturalInterval();
    IwVector3d start;
    IwVector3d end;
    curve->EvaluatePoint(interval.GetMin(), start);
    curve->EvaluatePoint(interval.GetMax(), end);
    if (PointLexLess(start, end)) {
        lowest.point = start;
        lowest.param = interval.GetMin();
    } else {
        lowest.point = end;
        lowest.param = interval.GetMax();
    }
    return lowest;
}

IwVector3d LowestEndPoint(const IwCurve* curve) { return LowestEnd(curve).point; }

std::pair<IwCurve*, IwVector3d> LowestCurve(const std::vector<IwCurve*>& curves) {
    // Nulls must go before the sort: LowestEndPoint answers a null with a default point, which
    // would otherwise compete with real ends.
    std::vector<IwCurve*> ordered;
    for (IwCurve* curve : curves)
        if (curve != nullptr) ordered.push_back(curve);
    if (ordered.empty()) return {nullptr, IwVector3d()};
    std::sort(ordered.begin(), ordered.end(),
              [](const IwCurve* a, const IwCurve* b) { return PointLexLess(LowestEndPoint(a), LowestEndPoint(b)); });
    return {ordered.front(), LowestEndPoint(ordered.front())};
}

IwLine* MakeHorizontalProbe(double y, double x0, double x1) {
    IwLine* line = nullptr;
    IwLine::CreateLineSegment(Utilities::m_globalContext, 3, IwVector3d(x0, y, 0.0), IwVector3d(x1, y, 0.0), line,
                              nullptr);
    return line;
}

IwLine* MakeUnboundedProbe(double y) {
    return MakeHorizontalProbe(y, -kUnboundedProbeHalfLength, kUnboundedProbeHalfLength);
}

std::vector<IwSolution> SolutionsToVector(const IwSolutionArray& solutions) {
    std::vector<IwSolution> result;
    result.reserve(solutions.GetSize());
    for (ULONG i = 0; i < solutions.GetSize(); ++i) result.push_back(solutions.GetAt(i));
    return result;
}

std::vector<IwCurve*> CurveArrayToVector(const IwTA<IwCurve*>& curves) {
    std::vector<IwCurve*> result;
    result.reserve(curves.GetSize());
    for (ULONG i = 0; i < curves.GetSize(); ++i) result.push_back(curves.GetAt(i));
    return result;
}

}  // namespace tracer
}  // namespace Orvant
