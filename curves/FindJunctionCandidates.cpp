/*
 * Finds the curves that meet at a point by measuring from it to both ends of each curve's natural
 * interval. FindJunctionCandidates measures every curve it is given, while JunctionIndex answers
 * from a grid of end points built once and falls back to the full scan when no free piece has an
 * end in reach. A walk asks Candidates and then calls Take for the curve it used, so later answers
 * leave that curve out. The index keeps the curve pointers but does not own the curves.
 */
#include "FindJunctionCandidates.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "IwCurve.h"
#include "PointGrid.h"

namespace Orvant {
namespace tracer {

// With tolerance 1, a difference of (0.8, 0.8, 0) passes each axis test but fails the last one, as
// 1.28 exceeds 1. The axis tests also make a negative tolerance fail, which its square alone would
// hide.
bool PointsNear(const IwVector3d& p, const IwVector3d& q, double tolerance) {
    const double dx = p.x() - q.x();
    const double dy = p.y() - q.y();
    const double dz = p.z() - q.z();
    return std::fabs(dx) <= tolerance && std::fabs(dy) <= tolerance && std::fabs(dz) <= tolerance &&
           dx * dx + dy * dy + dz * dz <= tolerance * tolerance;
}

namespace {

double Distance(const IwVector3d& p, const IwVector3d& q) {
    const IwVector3d d = p - q;
    return iw_sqrt(d.x() * d.x() + d.y() * d.y() + d.z() * d.z());
}

}  // namespace

CurvePoint OppositeEnd(const IwCurve* curve, double t) {
    CurvePoint result;
    if (curve == nullptr) return result;
    const IwExtent1d interval = curve->GetNaturalInterval();
    // Any t beyond the minimum counts as the far end: over [0, 1], both t = 1 and t = 0.3 give 0.
    // Callers should therefore pass an end parameter, not one from the middle of the curve.
    result.param = interval.GetMin() < t ? interval.GetMin() : interval.GetMax();
    curve->EvaluatePoint(result.param, result.point);
    return result;
}

IwVector3d OppositeEndPoint(const IwCurve* curve, double t) { return OppositeEnd(curve, t).point; }

CurveEnds GetCurveEnds(const IwCurve* curve) {
    CurveEnds ends;
    if (curve == nullptr) return ends;
    ends.interval = curve->GetNaturalInterval();
    curve->EvaluatePoint(ends.interval.GetMax(), ends.endPoint);
    curve->EvaluatePoint(ends.interval.GetMin(), ends.startPoint);
    return ends;
}

bool IsAtCurveEnd(const IwCurve* curve, const IwVector3d& point, double tolerance) {
    if (curve == nullptr) return false;
    const CurveEnds ends = GetCurveEnds(curve);
    return PointsNear(point, ends.startPoint, tolerance) || PointsNear(point, ends.endPoint, tolerance);
}

bool CurvesShareEnds(const IwCurve* a, const IwCurve* b, double tolerance) {
    if (a == nullptr || b == nullptr) return false;
    const CurveEnds ea = GetCurveEnds(a);
    const CurveEnds eb = GetCurveEnds(b);
    // Each end needs its own partner, so curves that share a single junction do not match. Only
    // ends are compared: an arc and its chord do match.
    if (PointsNear(ea.startPoint, eb.startPoint, tolerance) && PointsNear(ea.endPoint, eb.endPoint, tolerance))
        return true;
    return PointsNear(ea.endPoint, eb.startPoint, tolerance) && PointsNear(ea.startPoint, eb.endPoint, tolerance);
}

std::vector<JunctionCandidate> FindJunctionCandidates(const IwVector3d& point, const std::vector<IwCurve*>& remaining,
                                                      double tolerance) {
    struct Entry {
        IwCurve* curve;
        EndDistance end;
    };
    std::vector<Entry> entries;
    for (IwCurve* curve : remaining) {
        if (curve == nullptr) continue;
        const IwExtent1d interval = curve->GetNaturalInterval();
        IwVector3d a;
        IwVector3d b;
        curve->EvaluatePoint(interval.GetMin(), a);
        curve->EvaluatePoint(interval.GetMax(), b);
        const double dA = Distance(point, a);
        const double dB = Distance(point, b);
        EndDistance end;
        // Each curve enters once, with one end, even if both its ends lie at the point, as with a
        // closed curve.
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
        // With tolerance 0.1, distances 0.05, 0.07 and 0.1 give two candidates; distances 3 and 4
        // give just the first.
        if (i == 0 || entries[i].end.distance < tolerance)
            candidates.push_back({entries[i].curve, entries[i].end.param});
    }
    return candidates;
}

// The lists run in parallel by piece index, and the grid holds two points per piece, so point
// index k belongs to piece k / 2.
struct JunctionIndex::Data {
    Data(const std::vector<IwCurve*>& pieces_, double tolerance_, std::vector<IwVector3d> ends)
        : pieces(pieces_), tolerance(tolerance_), grid(ends, tolerance_), taken(pieces_.size(), false) {}
    std::vector<IwCurve*> pieces;
    double tolerance;
    PointGrid grid;  // point 2 i: piece i at a, 2 i + 1: at b
    std::vector<bool> taken;
    // One pointer may occur several times in the pieces, so each curve maps to all its indices and
    // Take can mark them together.
    std::unordered_map<const IwCurve*, std::vector<std::size_t>> places;
};

namespace {

std::vector<IwVector3d> EndsOf(const std::vector<IwCurve*>& pieces) {
    std::vector<IwVector3d> ends;
    for (IwCurve* curve : pieces) {
        // A null piece still adds two placeholder points, because skipping it would shift the
        // numbering of all later pieces. The constructor marks it as taken, so the placeholders
        // never become candidates.
        IwVector3d a(0.0, 0.0, 0.0);
        IwVector3d b(0.0, 0.0, 0.0);
        if (curve != nullptr) {
            const IwExtent1d interval = curve->GetNaturalInterval();
            curve->EvaluatePoint(interval.GetMin(), a);
            curve->EvaluatePoint(interval.GetMax(), b);
        }
        ends.push_back(a);
        ends.push_back(b);
    }
    return ends;
}

}  // namespace

JunctionIndex::JunctionIndex(const std::vector<IwCurve*>& pieces, double tolerance)
    : data(new Data(pieces, tolerance, EndsOf(pieces))) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] == nullptr)
            data->taken[i] = true;
        else
            data->places[pieces[i]].push_back(i);
    }
}

JunctionIndex::~JunctionIndex() { delete data; }

void JunctionIndex::Take(const IwCurve* curve) {
    const auto it = data->places.find(curve);
    // Null and unknown curves are not in the map and are ignored; taking a curve twice changes
    // nothing.
    if (it == data->places.end()) return;
    for (std::size_t i : it->second) data->taken[i] = true;
}

std::vector<JunctionCandidate> JunctionIndex::Candidates(const IwVector3d& point) const {
    // The pieces with an end within the tolerance hold the nearest piece and every
    // other candidate; without one, the nearest may be anywhere.
    std::vector<std::size_t> near;
    for (std::size_t k : data->grid.Near(point, data->tolerance)) {
        const std::size_t i = k / 2;
        // Points 6 and 7 are both ends of piece 3, which must be listed once. Comparing with the
        // last entry alone is enough only while the grid returns indices in ascending order.
        if (!data->taken[i] && (near.empty() || near.back() != i)) near.push_back(i);
    }
    if (near.empty()) {
        std::vector<IwCurve*> remaining;
        for (std::size_t i = 0; i < data->pieces.size(); ++i)
            if (!data->taken[i]) remaining.push_back(data->pieces[i]);
        return FindJunctionCandidates(point, remaining, data->tolerance);
    }
    struct Entry {
        std::size_t index;
        double distance;
        double param;
    };
    std::vector<Entry> entries;
    for (std::size_t i : near) {
        const IwExtent1d interval = data->pieces[i]->GetNaturalInterval();
        // Distances use the end points stored in the grid, which saves evaluating the curves
        // again. The tie rule has to stay the same as in FindJunctionCandidates, or the two would
        // report different ends.
        const double dA = Distance(point, data->grid.Point(2 * i));
        const double dB = Distance(point, data->grid.Point(2 * i + 1));
        entries.push_back(dB <= dA ? Entry{i, dB, interval.GetMax()} : Entry{i, dA, interval.GetMin()});
    }
    // `near` is in the pieces' order: a stable sort keeps it among equal distances.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& x, const Entry& y) { return x.distance < y.distance; });
    std::vector<JunctionCandidate> candidates;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (e == 0 || entries[e].distance < data->tolerance)
            candidates.push_back({data->pieces[entries[e].index], entries[e].param});
    }
    return candidates;
}

}  // namespace tracer
}  // namespace Orvant
