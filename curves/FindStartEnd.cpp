/*
 * Picks the curve, end and side flag from which a contour walk starts. FindStartEnd either takes
 * the lowest end of the set, with the side judged against the convex hull, or lays horizontal
 * lines across the common box and hands them to ProbeCurves. There, PickExtremeHit selects among
 * crossings anywhere along the curves, and ChooseAtVertex among curves that have an end on the
 * probe. A ContourEnd with a null curve means that no start was found, which the upward sweep
 * takes as the signal to try the next height.
 */
#include "FindStartEnd.h"

#include <algorithm>
#include <cmath>

#include "ChooseNextCurve.h"
#include "ConvexHullPolygonalizer.h"
#include "CurveBoxes.h"
#include "IwCurve.h"
#include "IwLine.h"
#include "TracerConstants.h"
#include "UnitTangent.h"
#include "Utilities.h"

namespace Orvant {
namespace tracer {

namespace {

std::vector<IwCurve*> WithoutNulls(const std::vector<IwCurve*>& curves) {
    std::vector<IwCurve*> result;
    for (IwCurve* curve : curves)
        if (curve != nullptr) result.push_back(curve);
    return result;
}

double Dot3(const IwVector3d& u, const IwVector3d& v) { return u.x() * v.x() + u.y() * v.y() + u.z() * v.z(); }

// The crossings of `probe` with `curve`, as (probe parameter, curve parameter)
// solutions; none when the kit's intersection fails.
std::vector<IwSolution> Crossings(const IwLine* probe, const IwCurve* curve, double tolerance) {
    IwSolutionArray solutions;
    if (probe->GlobalCurveIntersect(probe->GetNaturalInterval(), *curve, curve->GetNaturalInterval(), tolerance,
                                    solutions, 0) != IW_SUCCESS ||
        solutions.GetSize() == 0)
        return {};
    return SolutionsToVector(solutions);
}

ContourEnd EndOn(bool regionOnRight, double param, IwCurve* curve) {
    ContourEnd end;
    end.regionOnRight = regionOnRight;
    end.param = param;
    end.curve = curve;
    // The point is evaluated from the parameter, so the two agree even where a crossing was only
    // close to the curve's end.
    if (curve != nullptr) curve->EvaluatePoint(param, end.point);
    return end;
}

}  // namespace

ContourEnd FindStartEnd(const std::vector<IwCurve*>& input, int mode, double tolerance) {
    const std::vector<IwCurve*> curves = WithoutNulls(input);
    if (curves.empty()) return ContourEnd();

    if (mode == kStartLowestEnd) {
        // A copy is sorted, so HullSideFlag still receives the curves in their given order. Curves
        // whose lowest points coincide may come out in either order.
        std::vector<IwCurve*> ordered = curves;
        std::sort(ordered.begin(), ordered.end(), [](const IwCurve* a, const IwCurve* b) {
            return PointLexLess(LowestEndPoint(a), LowestEndPoint(b));
        });
        IwCurve* lowest = ordered.front();
        const CurvePoint end = LowestEnd(lowest);
        ContourEnd start;
        start.regionOnRight = HullSideFlag(lowest, curves);
        start.param = end.param;
        start.point = end.point;
        start.curve = lowest;
        return start;
    }
    if (mode != kStartMedianProbe && mode != kStartUpwardSweep) return ContourEnd();

    const IwExtent3d box = UniteBoxes(CurveBoxes(curves));
    const double xmin = box.GetMin().x();
    const double xmax = box.GetMax().x();
    const double width = xmax - xmin;
    // The probe reaches one box width past each side: a box over x 2..6 gives a probe over -2..10,
    // so crossings at the figure's edge stay clear of the probe's ends. At zero width x0 equals
    // x1, no line is made and ProbeCurves returns an empty end.
    const double x0 = xmin - width;
    const double x1 = xmax + width;

    if (mode == kStartMedianProbe) {
        std::vector<IwVector3d> points = CollectEndPoints(curves);
        if (points.empty()) return ContourEnd();
        // This is the upper middle element: end heights 0, 0, 1 and 3 give index 2, hence y = 1.
        // Taking the height of an actual end point, not an average, makes the probe pass through
        // at least one curve end, which the vertex mode needs. A full sort is not required for
        // that.
        const auto median = points.begin() + static_cast<std::ptrdiff_t>(points.size() / 2);
        std::nth_element(points.begin(), median, points.end(),
                         [](const IwVector3d& p, const IwVector3d& q) { return p.y() < q.y(); });
        IwLine* probe = MakeHorizontalProbe(median->y(), x0, x1);
        const ContourEnd result = ProbeCurves(probe, curves, kProbeLeftmostVertex, tolerance);
        delete probe;
        return result;
    }

    // The upward sweep.
    const double ymin = box.GetMin().y();
    const double ymax = box.GetMax().y();
    const double step = (ymax - ymin) / kSweepDivisions;
    ContourEnd hit;
    // The sweep climbs from the bottom of the box until a probe gives a clean hit. A probe that
    // grazes its leftmost curve, or meets two curves too close together, yields an empty end and
    // merely moves the sweep one step up.
    for (double y = ymin;;) {
        IwLine* probe = MakeHorizontalProbe(y, x0, x1);
        hit = ProbeCurves(probe, curves, kProbeLeftmostClean, tolerance);
        delete probe;
        if (hit.curve != nullptr) break;
        // A figure of no height (or one so far out that the step is lost in
        // rounding) gets no further probe: the sweep would stand still.
        const double next = y + step;
        // The negated comparison also ends the sweep when the height is not a number.
        if (!(next > y) || next > ymax) return ContourEnd();
        y = next;
    }
    const IwExtent1d interval = hit.curve->GetNaturalInterval();
    const double p = hit.param;
    // The crossing usually lies inside the curve, but a walk starts at an end, so the end nearer
    // in parameter is taken: over [0, 10] a hit at 3 gives 0, and a hit at the middle, 5, gives
    // 10.
    const double start =
        std::fabs(interval.GetMax() - p) > std::fabs(p - interval.GetMin()) ? interval.GetMin() : interval.GetMax();
    return EndOn(hit.regionOnRight, start, hit.curve);
}

ContourEnd ProbeCurves(const IwLine* probe, const std::vector<IwCurve*>& input, int mode, double tolerance) {
    if (probe == nullptr) return ContourEnd();
    const std::vector<IwCurve*> curves = WithoutNulls(input);
    const IwExtent1d line = probe->GetNaturalInterval();
    // This direction points from a crossing back to where the probe came from. The probe is
    // straight, so one vector serves all crossings, and the angles below are measured against it.
    const IwVector3d back = Negated(UnitTangent(probe, line.GetMin()));

    if (mode == kProbeLeftmostAny || mode == kProbeLeftmostClean) {
        std::vector<ProbeHit> leftmost;
        for (IwCurve* curve : curves) {
            std::vector<ProbeHit> own;
            for (const IwSolution& s : Crossings(probe, curve, tolerance)) {
                IwVector3d point;
                if (probe->Evaluate(s.parameters[0], 0, true, &point, true) != IW_SUCCESS) continue;
                ProbeHit hit;
                hit.lineParam = s.parameters[0];
                hit.curveParam = s.parameters[1];
                hit.point = point;
                hit.curve = curve;
                own.push_back(hit);
            }
            // Each curve sends only its first crossing along the probe. Two close crossings of the
            // same curve therefore do not spoil the clean test below, which is about different
            // curves.
            if (!own.empty()) leftmost.push_back(PickExtremeHit(own, true, 0.0));
        }
        const ProbeHit best = PickExtremeHit(leftmost, true, mode == kProbeLeftmostClean ? tolerance : 0.0);
        if (mode == kProbeLeftmostClean && best.curve == nullptr) return ContourEnd();
        const IwVector3d tangent = UnitTangent(best.curve, best.curveParam);
        const double alpha = ccwAngle(tangent, back);
        // A tangent within one degree of the backward direction runs along the probe, where the
        // side cannot be told reliably. An angle near half a turn passes this test and goes on to
        // the bend check.
        if (mode == kProbeLeftmostClean && !(alpha + kOneDegree < IW_TWO_PI && alpha - kOneDegree > 0.0))
            return ContourEnd();
        ContourEnd result;
        // For a probe running towards +x and a curve going straight up, the backward direction
        // lies a quarter turn counterclockwise from the tangent. The probe came from the left, so
        // the region is on the right.
        result.regionOnRight = alpha < IW_PI;
        // Near half a turn, rounding alone would decide the comparison above, so the curve's bend
        // settles the side instead.
        if (best.curve != nullptr && std::fabs(alpha - IW_PI) < kTouchAngle) {
            // A touch: the figure lies on the far side of the piece from the probe,
            // the side it bends to.
            IwVector3d g[3] = {IwVector3d(0, 0, 0), IwVector3d(0, 0, 0), IwVector3d(0, 0, 0)};
            if (best.curve->EvaluateGeometric(best.curveParam, 2, false, g) == IW_SUCCESS) {
                // The sign tells which way the curve turns: g[1] = (1, 0) and g[2] = (0, 2) give
                // 2, a left turn, so the flag becomes false. With no bend, or a failed evaluation,
                // the flag from the angle stands.
                const double bend = g[1].x() * g[2].y() - g[1].y() * g[2].x();
                if (bend != 0.0) result.regionOnRight = bend < 0.0;
            }
        }
        result.param = best.curveParam;
        result.point = best.point;
        result.curve = best.curve;
        return result;
    }
    if (mode != kProbeLeftmostVertex) return ContourEnd();

    std::vector<VertexHit> hits;
    for (IwCurve* curve : curves) {
        const IwExtent1d interval = curve->GetNaturalInterval();
        for (const IwSolution& s : Crossings(probe, curve, tolerance)) {
            const double cp = s.parameters[1];
            // Only crossings at a curve's end count in this mode. The tolerance is applied to
            // curve parameters here, not to distances.
            if (std::fabs(cp - interval.GetMin()) < tolerance || std::fabs(interval.GetMax() - cp) < tolerance)
                hits.push_back({s.parameters[0], cp, curve});
        }
    }
    // Since `back` has unit length, its product with itself turned by one degree is the cosine of
    // one degree. Comparing absolute products with it catches lines running either way along the
    // probe, which overlap it rather than cross it.
    const double cosOneDegree = Dot3(back, back.RotateVecAboutAxis(IwVector3d(0.0, 0.0, 1.0), kOneDegree));
    hits.erase(std::remove_if(hits.begin(), hits.end(),
                              [&](const VertexHit& hit) {
                                  return hit.curve->IsKindOf(IwLine_TYPE) &&
                                         std::fabs(Dot3(UnitTangent(hit.curve, hit.curveParam), back)) >= cosOneDegree;
                              }),
               hits.end());
    if (hits.empty()) return ContourEnd();
    std::sort(hits.begin(), hits.end(),
              [](const VertexHit& a, const VertexHit& b) { return a.lineParam < b.lineParam; });
    const double lp0 = hits.front().lineParam;
    std::vector<JunctionCandidate> group;
    for (const VertexHit& hit : hits) {
        // The first hit always enters, and later ones are measured from it, not from their
        // neighbour, so a chain of close hits cannot drift. With tolerance 0.1, hits at 1.00, 1.06
        // and 1.12 give a group of two.
        if (!group.empty() && !(std::fabs(lp0 - hit.lineParam) < tolerance)) break;
        group.push_back({hit.curve, hit.curveParam});
    }
    const JunctionChoice choice = ChooseAtVertex(probe, lp0, group);
    if (choice.curve == nullptr) return ContourEnd();
    return EndOn(choice.regionOnRight, choice.param, choice.curve);
}

ProbeHit PickExtremeHit(const std::vector<ProbeHit>& hits, bool pickMin, double tolerance) {
    if (hits.empty()) return ProbeHit();
    // Without a tolerance the extreme hit wins however close the next one is, and the earliest in
    // the list wins a tie.
    if (tolerance == 0.0) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < hits.size(); ++i) {
            if (pickMin ? hits[i].lineParam < hits[best].lineParam : hits[i].lineParam > hits[best].lineParam) best = i;
        }
        return hits[best];
    }
    if (hits.size() == 1) return hits.front();
    std::vector<ProbeHit> ordered = hits;
    std::sort(ordered.begin(), ordered.end(),
              [](const ProbeHit& a, const ProbeHit& b) { return a.lineParam < b.lineParam; });
    const ProbeHit& extreme = pickMin ? ordered[0] : ordered[ordered.size() - 1];
    const ProbeHit& runnerUp = pickMin ? ordered[1] : ordered[ordered.size() - 2];
    // The extreme must stand clear of its neighbour. For parameters 2.0, 2.05 and 7 with tolerance
    // 0.1, the minimum is ambiguous and gives an empty hit, while the maximum gives 7.
    if (std::fabs(extreme.lineParam - runnerUp.lineParam) >= std::fabs(tolerance)) return extreme;
    return ProbeHit();
}

JunctionChoice ChooseAtVertex(const IwLine* probe, double lineParam, const std::vector<JunctionCandidate>& candidates) {
    if (probe == nullptr) return JunctionChoice();
    const IwVector3d back = Negated(UnitTangent(probe, lineParam));
    IwVector3d start;
    IwVector3d vertex;
    probe->EvaluatePoint(probe->GetNaturalInterval().GetMin(), start);
    probe->EvaluatePoint(lineParam, vertex);
    // The stretch of probe up to the vertex becomes a temporary line, so that ChooseNextCurve can
    // treat the probe as a piece arriving there. A vertex at the probe's very start leaves no
    // segment to build and gives an empty choice.
    IwLine* approach = nullptr;
    if (IwLine::CreateLineSegment(Utilities::m_globalContext, 3, start, vertex, approach, nullptr) != IW_SUCCESS ||
        approach == nullptr)
        return JunctionChoice();
    const JunctionCandidate arrival{approach, approach->GetNaturalInterval().GetMax()};

    std::vector<JunctionCandidate> upper;
    std::vector<JunctionCandidate> lower;
    for (const JunctionCandidate& candidate : candidates) {
        // For a probe towards +x, a curve leaving upwards is three quarters of a turn from `back`
        // and goes to `upper`; one leaving downwards is a quarter turn away and goes to `lower`.
        // One that continues straight along the probe, at exactly half a turn, counts as lower.
        const double alpha = ccwAngle(back, InwardUnitTangent(candidate.curve, candidate.param));
        (alpha > IW_PI ? upper : lower).push_back(candidate);
    }
    JunctionChoice choice;
    if (!upper.empty() && !lower.empty()) {
        // The two sides are judged separately because each needs the opposite flag.
        const JunctionChoice u = ChooseNextCurve(arrival, true, upper);
        const JunctionChoice l = ChooseNextCurve(arrival, false, lower);
        choice = std::fabs(Dot3(OutwardNormal(l), back)) > std::fabs(Dot3(OutwardNormal(u), back)) ? u : l;
    } else if (!lower.empty()) {
        choice = ChooseNextCurve(arrival, false, lower);
    } else {
        choice = ChooseNextCurve(arrival, true, upper);
    }
    delete approach;
    return choice;
}

bool HullSideFlag(const IwCurve* curve, const std::vector<IwCurve*>& curves) {
    if (curve == nullptr) return false;
    IwVector3d inside(0.0, 0.0, 0.0);
    IwVector3d other(0.0, 0.0, 0.0);
    {
        // The hull is needed only for its inner point, so it is gone before the curve is
        // evaluated.
        const ConvexHullPolygonalizer hull(WithoutNulls(curves));
        hull.GetPolygon(kHullSamplesPerCurve, inside, other);
    }
    const IwVector3d zero(0.0, 0.0, 0.0);
    IwVector3d start[2] = {zero, zero};
    // The tangent is taken at the interval's minimum even when the lowest end is the other one, so
    // the flag refers to the direction of increasing parameter.
    curve->Evaluate(curve->GetNaturalInterval().GetMin(), 1, false, start, true);
    // With the start at the origin and tangent (1, 0), an inner point (1, -1) lies 315 degrees
    // round, on the right, and gives true; (1, 1) lies at 45 degrees and gives false.
    return ccwAngle(start[1], inside - start[0]) >= IW_PI;
}

}  // namespace tracer
}  // namespace Orvant
