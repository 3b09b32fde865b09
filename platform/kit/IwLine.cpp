/*
 * Builds straight segments as degree 1 B-splines with two control points, and answers line queries
 * straight from that form. Creation checks all its input first and sets the output pointer only on
 * success.
 */
#include "IwLine.h"

#include <cmath>
#include <new>

#include "KitTolerances.h"

IwStatus IwLine::CreateLineSegment(IwContext& context, ULONG dimension, const IwVector3d& start, const IwVector3d& end,
                                   IwLine*& line, const IwExtent1d* interval) {
    if (dimension != 2 && dimension != 3) return IW_ERR_BAD_ARGUMENT;
    IwVector3d s = start;
    IwVector3d e = end;
    // Flattening comes before the checks, so in 2D a z value is ignored even if it is NaN, and
    // points that differ only in z are refused as too short.
    if (dimension == 2) {
        s.Set(s.x(), s.y(), 0.0);
        e.Set(e.x(), e.y(), 0.0);
    }
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(s[i]) || !std::isfinite(e[i])) return IW_ERR_BAD_ARGUMENT;
    const double length = (e - s).Length();
    // Finite points can still lie so far apart that their difference overflows, hence the second
    // test.
    if (!(length > kit::kMinLineLength) || !std::isfinite(length)) return IW_ERR_BAD_ARGUMENT;
    // By default the parameter equals the distance from the start: (0,0,0) to (3,4,0) gives the
    // knots 0, 0, 5, 5.
    double t0 = 0.0;
    double t1 = length;
    if (interval != nullptr) {
        t0 = interval->GetMin();
        t1 = interval->GetMax();
        if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0)) return IW_ERR_BAD_ARGUMENT;
    }
    std::vector<IwControlPoint> points = {{s.x(), s.y(), s.z(), IwControlPoint::kNoWeight},
                                          {e.x(), e.y(), e.z(), IwControlPoint::kNoWeight}};
    std::vector<double> knots = {t0, t0, t1, t1};
    IwLine* result = nullptr;
    try {
        result = new (context) IwLine();
    } catch (const std::bad_alloc&) {
        return IW_ERR_OUT_OF_MEMORY;
    }
    if (!result->SetData(dimension, 1, std::move(points), std::move(knots))) {
        delete result;
        return IW_ERR_BAD_ARGUMENT;
    }
    line = result;
    return IW_SUCCESS;
}

IwStatus IwLine::Copy(IwContext& context, IwCurve*& copy) const {
    if (!IsValid()) return IW_ERR_BAD_ARGUMENT;
    try {
        copy = new (context) IwLine(*this);
    } catch (const std::bad_alloc&) {
        return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

bool IwLine::IsKindOf(IwTypeId type) const { return type == IwLine_TYPE || IwBSplineCurve::IsKindOf(type); }

// The unnamed arguments are ignored, because the segment is straight under any tolerance.
bool IwLine::IsLine(ULONG, double, IwVector3d& start, IwVector3d& end) const {
    return IsValid() && GetEnds(start, end) == IW_SUCCESS;
}

bool IwLine::IsArc(ULONG, double, IwAxis2Placement&, double&, double&, double&) const { return false; }

IwStatus IwLine::ApproximateLength(const IwExtent1d& interval, ULONG, double& length) const {
    IwExtent1d range;
    if (!CheckInterval(interval, range)) return IW_ERR_BAD_ARGUMENT;
    IwVector3d a;
    IwVector3d b;
    IwStatus status = EvaluatePoint(range.GetMin(), a);
    if (status == IW_SUCCESS) status = EvaluatePoint(range.GetMax(), b);
    if (status != IW_SUCCESS) return status;
    // On a straight segment the distance between the two end points is the exact length. For
    // (0,0,0) to (3,4,0) over [0, 1], the interval [0.25, 0.75] gives 2.5.
    length = (b - a).Length();
    return IW_SUCCESS;
}
