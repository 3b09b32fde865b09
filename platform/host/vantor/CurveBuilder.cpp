#include "CurveBuilder.h"

#include <algorithm>

#include "Utilities.h"
#include "VantorConstants.h"

namespace Orvant {

namespace {

// The parameters of `curve` at which it is split: `places` in increasing order
// without those within `tolerance` (as points) of the curve's ends or of the place
// kept before.
std::vector<double> SplitParameters(const IwCurve& curve, std::vector<double> places, double tolerance)
{
    std::vector<double> kept;
    IwVector3d start;
    IwVector3d end;
    if (curve.GetEnds(start, end) != IW_SUCCESS)
        return kept;
    const IwExtent1d natural = curve.GetNaturalInterval();
    std::sort(places.begin(), places.end());
    IwVector3d previous = start;
    for (double t : places) {
        if (!(t > natural.GetMin() && t < natural.GetMax()))
            continue;
        IwVector3d p;
        if (curve.EvaluatePoint(t, p) != IW_SUCCESS)
            continue;
        if (p.DistanceBetween(previous) <= tolerance || p.DistanceBetween(start) <= tolerance ||
            p.DistanceBetween(end) <= tolerance)
            continue;
        kept.push_back(t);
        previous = p;
    }
    return kept;
}

}  // namespace

std::vector<std::vector<CurveBuilder::Piece>> CurveBuilder::SplitCurvesWithEachOther(
    const std::vector<IwCurve*>& curves)
{
    const double tolerance = Utilities::GetModelingBrepTolerance(kQueryModelingTolerance);
    const size_t count = curves.size();
    std::vector<std::vector<double>> places(count);
    for (size_t i = 0; i < count; ++i) {
        if (curves[i] == nullptr)
            continue;
        for (size_t j = i + 1; j < count; ++j) {
            if (curves[j] == nullptr)
                continue;
            IwSolutionArray solutions;
            if (curves[i]->GlobalCurveIntersect(curves[i]->GetNaturalInterval(), *curves[j],
                                                curves[j]->GetNaturalInterval(), tolerance, solutions, 0) !=
                IW_SUCCESS)
                continue;
            for (ULONG k = 0; k < solutions.GetSize(); ++k) {
                places[i].push_back(solutions.GetAt(k).parameters[0]);
                places[j].push_back(solutions.GetAt(k).parameters[1]);
            }
        }
    }

    IwContext& context = Utilities::m_globalContext;
    std::vector<std::vector<Piece>> groups(count);
    for (size_t i = 0; i < count; ++i) {
        if (curves[i] == nullptr)
            continue;
        IwCurve* rest = nullptr;
        if (curves[i]->Copy(context, rest) != IW_SUCCESS || rest == nullptr)
            continue;
        const IwExtent1d natural = rest->GetNaturalInterval();
        double from = natural.GetMin();
        for (double t : SplitParameters(*curves[i], places[i], tolerance)) {
            IwCurve* after = nullptr;
            if (rest->CreateBySplitCurve(context, t, after) != IW_SUCCESS || after == nullptr)
                continue;
            groups[i].push_back({rest, IwExtent1d(from, t)});
            rest = after;
            from = t;
        }
        groups[i].push_back({rest, IwExtent1d(from, natural.GetMax())});
    }
    return groups;
}

}  // namespace Orvant
