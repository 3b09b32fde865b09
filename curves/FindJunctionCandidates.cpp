#include "FindJunctionCandidates.h"

#include <algorithm>
#include <cmath>

#include "IwCurve.h"

namespace Orvant {
namespace tracer {

bool PointsNear(const IwVector3d& p, const IwVector3d& q, double tolerance)
{
    const double dx = p.x() - q.x();
    const double dy = p.y() - q.y();
    const double dz = p.z() - q.z();
    return std::fabs(dx) <= tolerance && std::fabs(dy) <= tolerance && std::fabs(dz) <= tolerance &&
           dx * dx + dy * dy + dz * dz <= tolerance * tolerance;
}

namespace {

double Distance(const IwVector3d& p, const IwVector3d& q)
{
    const IwVector3d d = p - q;
    return iw_sqrt(d.x() * d.x() + d.y() * d.y() + d.z() * d.z());
}

}  // namespace

CurvePoint OppositeEnd(const IwCurve* curve, double t)
{
    CurvePoint result;
    if (curve == nullptr)
        return result;
    const IwExtent1d interval = curve->GetNaturalInterval();
    result.param = interval.GetMin() < t ? interval.GetMin() : interval.GetMax();
    curve->EvaluatePoint(result.param, result.point);
    return result;
}

IwVector3d OppositeEndPoint(const IwCurve* curve, double t)
{
    return OppositeEnd(curve, t).point;
}

CurveEnds GetCurveEnds(const IwCurve* curve)
{
    CurveEnds ends;
    if (curve == nullptr)
        return ends;
    ends.interval = curve->GetNaturalInterval();
    curve->EvaluatePoint(ends.interval.GetMax(), ends.endPoint);
    curve->EvaluatePoint(ends.interval.GetMin(), ends.startPoint);
    return ends;
}

bool IsAtCurveEnd(const IwCurve* curve, const IwVector3d& point, double tolerance)
{
    if (curve == nullptr)
        return false;
    const CurveEnds ends = GetCurveEnds(curve);
    return PointsNear(point, ends.startPoint, tolerance) || PointsNear(point, ends.endPoint, tolerance);
}

bool CurvesShareEnds(const IwCurve* a, const IwCurve* b, double tolerance)
{
    if (a == nullptr || b == nullptr)
        return false;
    const CurveEnds ea = GetCurveEnds(a);
    const CurveEnds eb = GetCurveEnds(b);
    if (PointsNear(ea.startPoint, eb.startPoint, tolerance) && PointsNear(ea.endPoint, eb.endPoint, tolerance))
        return true;
    return PointsNear(ea.endPoint, eb.startPoint, tolerance) && PointsNear(ea.startPoint, eb.endPoint, tolerance);
}

std::vector<JunctionCandidate> FindJunctionCandidates(const IwVector3d& point, const std::vector<IwCurve*>& remaining,
                                                      double tolerance)
{
    struct Entry {
        IwCurve* curve;
        EndDistance end;
    };
    std::vector<Entry> entries;
    for (IwCurve* curve : remaining) {
        if (curve == nullptr)
            continue;
        const IwExtent1d interval = curve->GetNaturalInterval();
        IwVector3d a;
        IwVector3d b;
        curve->EvaluatePoint(interval.GetMin(), a);
        curve->EvaluatePoint(interval.GetMax(), b);
        const double dA = Distance(point, a);
        const double dB = Distance(point, b);
        EndDistance end;
        if (dB <= dA) {
            end.distance = dB;
            end.param = interval.GetMax();
            end.point = b;
        } else {
            end.distance = dA;
            end.param = interval.GetMin();
            end.point = a;
        }
        entries.push_back({curve, end});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& x, const Entry& y) { return x.end.distance < y.end.distance; });
    std::vector<JunctionCandidate> candidates;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || entries[i].end.distance < tolerance)
            candidates.push_back({entries[i].curve, entries[i].end.param});
    }
    return candidates;
}

}  // namespace tracer
}  // namespace Orvant
