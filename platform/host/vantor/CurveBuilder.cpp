#include "CurveBuilder.h"

#include <algorithm>
#include <cmath>

#include "Utilities.h"
#include "VantorConstants.h"

namespace Orvant {

namespace {

// The parameters of `curve` at which it is split: `places` in increasing order
// without those within `tolerance` (as points) of the curve's ends or of the place
// kept before.
std::vector<double> SplitParameters(const IwCurve& curve, std::vector<double> places, double tolerance) {
    std::vector<double> kept;
    IwVector3d start;
    IwVector3d end;
    if (curve.GetEnds(start, end) != IW_SUCCESS) return kept;
    const IwExtent1d natural = curve.GetNaturalInterval();
    std::sort(places.begin(), places.end());
    IwVector3d previous = start;
    for (double t : places) {
        if (!(t > natural.GetMin() && t < natural.GetMax())) continue;
        IwVector3d p;
        if (curve.EvaluatePoint(t, p) != IW_SUCCESS) continue;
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
    const std::vector<IwCurve*>& curves) {
    const double tolerance = Utilities::GetModelingBrepTolerance(kQueryModelingTolerance);
    const size_t count = curves.size();
    std::vector<std::vector<double>> places(count);

    // Only curves whose boxes come within the tolerance of each other can meet: a
    // sweep along X over the boxes (sorted by their smallest x, with the curves
    // whose boxes still reach the sweep's position active) finds those pairs in
    // near-linear time for drawn figures, instead of asking the kit about every pair.
    std::vector<IwExtent3d> boxes(count);
    std::vector<size_t> order;
    for (size_t i = 0; i < count; ++i) {
        if (curves[i] == nullptr) continue;
        if (curves[i]->CalculateBoundingBox(curves[i]->GetNaturalInterval(), boxes[i]) != IW_SUCCESS)
            boxes[i] = IwExtent3d();  // unknown: compared with every curve
        order.push_back(i);
    }
    const auto known = [&](size_t i) { return boxes[i].IsInitialized(); };
    const auto low = [&](size_t i) { return known(i) ? boxes[i].GetMin().x() : -HUGE_VAL; };
    const auto high = [&](size_t i) { return known(i) ? boxes[i].GetMax().x() : HUGE_VAL; };
    const auto boxesMeet = [&](size_t i, size_t j) {
        if (!known(i) || !known(j)) return true;
        for (int k = 0; k < 3; ++k) {
            if (boxes[i].GetMin()[k] > boxes[j].GetMax()[k] + tolerance ||
                boxes[j].GetMin()[k] > boxes[i].GetMax()[k] + tolerance)
                return false;
        }
        return true;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return low(a) < low(b); });
    std::vector<size_t> active;
    for (size_t j : order) {
        active.erase(
            std::remove_if(active.begin(), active.end(), [&](size_t i) { return high(i) + tolerance < low(j); }),
            active.end());
        for (size_t i : active) {
            if (!boxesMeet(i, j)) continue;
            // The pair in list order, as the kit is asked with the earlier curve first.
            const size_t a = std::min(i, j);
            const size_t b = std::max(i, j);
            IwSolutionArray solutions;
            if (curves[a]->GlobalCurveIntersect(curves[a]->GetNaturalInterval(), *curves[b],
                                                curves[b]->GetNaturalInterval(), tolerance, solutions, 0) != IW_SUCCESS)
                continue;
            for (ULONG k = 0; k < solutions.GetSize(); ++k) {
                places[a].push_back(solutions.GetAt(k).parameters[0]);
                places[b].push_back(solutions.GetAt(k).parameters[1]);
            }
        }
        active.push_back(j);
    }

    IwContext& context = Utilities::m_globalContext;
    std::vector<std::vector<Piece>> groups(count);
    for (size_t i = 0; i < count; ++i) {
        if (curves[i] == nullptr) continue;
        IwCurve* rest = nullptr;
        if (curves[i]->Copy(context, rest) != IW_SUCCESS || rest == nullptr) continue;
        const IwExtent1d natural = rest->GetNaturalInterval();
        double from = natural.GetMin();
        for (double t : SplitParameters(*curves[i], places[i], tolerance)) {
            IwCurve* after = nullptr;
            if (rest->CreateBySplitCurve(context, t, after) != IW_SUCCESS || after == nullptr) continue;
            groups[i].push_back({rest, IwExtent1d(from, t)});
            rest = after;
            from = t;
        }
        groups[i].push_back({rest, IwExtent1d(from, natural.GetMax())});
    }
    return groups;
}

}  // namespace Orvant
