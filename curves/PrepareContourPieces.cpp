#include "PrepareContourPieces.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "IwCurve.h"
#include "PointGrid.h"
#include "TracerConstants.h"

namespace Orvant {
namespace tracer {

namespace {

struct PieceEnds {
    IwCurve* curve = nullptr;
    IwVector3d start;
    IwVector3d end;
};

// Whether every sample of `a` (its quarter points) lies within the tolerance of `b`.
bool SamplesNear(const IwCurve* a, const IwCurve* b, double tolerance) {
    const IwExtent1d interval = a->GetNaturalInterval();
    for (const double f : {0.25, 0.5, 0.75}) {
        IwVector3d p;
        bool found = false;
        double t = 0.0;
        double distance = 0.0;
        if (a->EvaluatePoint(interval.Evaluate(f), p) != IW_SUCCESS ||
            b->DropPoint(b->GetNaturalInterval(), p, tolerance, found, t, distance) != IW_SUCCESS || !found)
            return false;
    }
    return true;
}

bool IsPoint(const IwCurve* curve, double tolerance) {
    IwExtent3d box;
    if (curve->CalculateBoundingBox(curve->GetNaturalInterval(), box) != IW_SUCCESS) return false;
    return std::max({box.XLength(), box.YLength(), box.ZLength()}) < tolerance;
}

std::size_t Root(std::vector<std::size_t>& parent, std::size_t k) {
    while (parent[k] != k) {
        parent[k] = parent[parent[k]];
        k = parent[k];
    }
    return k;
}

}  // namespace

std::vector<IwCurve*> PrepareContourPieces(const std::vector<IwCurve*>& input, double tolerance) {
    // Points and pieces whose ends the kit cannot give stay out of the clean-up.
    std::vector<PieceEnds> pieces;
    std::vector<IwCurve*> unmeasured;
    for (IwCurve* curve : input) {
        if (curve == nullptr) continue;
        PieceEnds ends;
        ends.curve = curve;
        if (curve->GetEnds(ends.start, ends.end) != IW_SUCCESS) {
            unmeasured.push_back(curve);
            continue;
        }
        if (IsPoint(curve, tolerance)) {
            delete curve;
            continue;
        }
        pieces.push_back(ends);
    }

    // Coinciding pieces: the later one goes. End 2 i is the start of piece i, end
    // 2 i + 1 its end.
    std::vector<IwVector3d> endPoints;
    for (const PieceEnds& piece : pieces) {
        endPoints.push_back(piece.start);
        endPoints.push_back(piece.end);
    }
    const PointGrid grid(endPoints, tolerance);
    std::vector<bool> kept(pieces.size(), true);
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        for (std::size_t k : grid.Near(pieces[j].start, tolerance)) {
            const std::size_t i = k / 2;
            if (i >= j || !kept[i]) continue;
            const IwVector3d& other = k % 2 == 0 ? pieces[i].end : pieces[i].start;
            if (other.DistanceBetween(pieces[j].end) > tolerance) continue;
            if (SamplesNear(pieces[j].curve, pieces[i].curve, tolerance) &&
                SamplesNear(pieces[i].curve, pieces[j].curve, tolerance)) {
                kept[j] = false;
                break;
            }
        }
    }

    // Junctions: ends of kept pieces within the tolerance of each other, joined.
    std::vector<std::size_t> parent(grid.Size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (std::size_t k = 0; k < grid.Size(); ++k) {
        if (!kept[k / 2]) continue;
        for (std::size_t m : grid.Near(grid.Point(k), tolerance))
            if (kept[m / 2]) parent[Root(parent, m)] = Root(parent, k);
    }
    std::unordered_map<std::size_t, std::vector<std::size_t>> members;  // junction -> its ends
    for (std::size_t k = 0; k < grid.Size(); ++k)
        if (kept[k / 2]) members[Root(parent, k)].push_back(k);

    // Pieces that lead nowhere, peeled off from their free ends inward. Each piece
    // goes once and each junction is looked at when it drops to one end.
    std::vector<bool> walked = kept;
    std::unordered_map<std::size_t, std::size_t> degree;
    std::vector<std::size_t> free;
    for (const auto& junction : members) {
        degree[junction.first] = junction.second.size();
        if (junction.second.size() == 1) free.push_back(junction.second.front());
    }
    while (!free.empty()) {
        const std::size_t k = free.back();
        free.pop_back();
        if (!walked[k / 2]) continue;
        walked[k / 2] = false;
        --degree[Root(parent, k)];
        const std::size_t junction = Root(parent, k ^ 1);
        if (--degree[junction] == 1)
            for (std::size_t m : members[junction])
                if (walked[m / 2]) free.push_back(m);
    }
    if (std::none_of(walked.begin(), walked.end(), [](bool w) { return w; })) walked = kept;

    std::unordered_map<const IwCurve*, bool> keep;  // true: stays, false: deleted
    for (IwCurve* curve : unmeasured) keep[curve] = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) keep[pieces[i].curve] = walked[i];
    std::vector<IwCurve*> result;
    for (IwCurve* curve : input) {
        const auto it = curve != nullptr ? keep.find(curve) : keep.end();
        if (it == keep.end()) continue;  // null, or a point deleted above
        if (it->second)
            result.push_back(curve);
        else
            delete curve;
        keep.erase(it);
    }
    return result;
}

}  // namespace tracer
}  // namespace Orvant
