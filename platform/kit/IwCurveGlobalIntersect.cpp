// IwCurve::GlobalCurveIntersect: where two kit curves meet within a tolerance, by
// Open CASCADE's curve/curve distance search over every pair of knot spans whose
// boxes come close, together with the ends of both curves dropped onto the other.
#include <Extrema_ExtCC.hxx>
#include <Extrema_LocateExtCC.hxx>
#include <Extrema_POnCurv.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Standard_Failure.hxx>
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "IwCurve.h"
#include "KitTolerances.h"
#include "OcctCurveBridge.h"

namespace {

bool Finite(const IwVector3d& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

// `interval` checked against the natural interval of `curve` (with the kit's
// parameter slack) and clamped into it.
bool ClampToNatural(const IwCurve& curve, const IwExtent1d& interval, IwExtent1d& clamped) {
    const IwExtent1d natural = curve.GetNaturalInterval();
    if (!(natural.GetLength() > 0.0)) return false;
    const double slack = kit::kRelativeParameterSlack * natural.GetLength();
    double a = interval.GetMin();
    double b = interval.GetMax();
    if (!std::isfinite(a) || !std::isfinite(b) || a > b) return false;
    if (a < natural.GetMin() - slack || b > natural.GetMax() + slack) return false;
    a = std::max(a, natural.GetMin());
    b = std::min(b, natural.GetMax());
    if (a > b) a = b;
    clamped.SetMinMax(a, b);
    return true;
}

bool BoxesMeet(const IwExtent3d& a, const IwExtent3d& b, double tolerance) {
    if (!a.IsInitialized() || !b.IsInitialized()) return false;
    for (int i = 0; i < 3; ++i) {
        if (a.GetMin()[i] > b.GetMax()[i] + tolerance) return false;
        if (b.GetMin()[i] > a.GetMax()[i] + tolerance) return false;
    }
    return true;
}

// The spans [knots[i], knots[i + 1]] of a curve over an interval with their control
// boxes; a point interval is one span of no length.
struct Span {
    double a;
    double b;
    IwExtent3d box;
};

bool CollectSpans(const IwCurve& curve, const IwExtent1d& interval, std::vector<Span>& spans) {
    spans.clear();
    if (interval.GetLength() <= 0.0) return true;  // only the end checks apply
    IwTA<double> knots;
    if (curve.GetKnots(knots, nullptr, &interval) != IW_SUCCESS) return false;
    for (ULONG i = 0; i + 1 < knots.GetSize(); ++i) {
        Span span{knots[i], knots[i + 1], IwExtent3d()};
        if (!(span.b > span.a)) continue;
        if (curve.CalculateBoundingBox(IwExtent1d(span.a, span.b), span.box) != IW_SUCCESS) return false;
        spans.push_back(span);
    }
    return true;
}

struct Meeting {
    double u;
    double v;
    IwVector3d p;
    IwVector3d q;
    double distance;
    bool fromSearch;  // found by the distance search, not as an end of a curve
};

}  // namespace

IwStatus IwCurve::GlobalCurveIntersect(const IwExtent1d& interval, const IwCurve& other,
                                       const IwExtent1d& otherInterval, double tolerance, IwSolutionArray& solutions,
                                       ULONG options) const {
    if (options != 0 || !std::isfinite(tolerance) || tolerance < 0.0) return IW_ERR_BAD_ARGUMENT;
    IwExtent1d rangeA;
    IwExtent1d rangeB;
    if (!ClampToNatural(*this, interval, rangeA) || !ClampToNatural(other, otherInterval, rangeB))
        return IW_ERR_BAD_ARGUMENT;
    try {
        IwExtent3d boxA;
        IwExtent3d boxB;
        if (CalculateBoundingBox(rangeA, boxA) != IW_SUCCESS || other.CalculateBoundingBox(rangeB, boxB) != IW_SUCCESS)
            return IW_ERR_GENERIC;
        // A tolerance of 0 still has to absorb the rounding of the search.
        double size = 0.0;
        for (int i = 0; i < 3; ++i) {
            size = std::max(size, std::fabs(boxA.GetMin()[i]) + std::fabs(boxA.GetMax()[i]));
            size = std::max(size, std::fabs(boxB.GetMin()[i]) + std::fabs(boxB.GetMax()[i]));
        }
        const double tol = std::max(tolerance, kit::kRelativeZeroTolerance * std::max(1.0, size));

        std::vector<Meeting> found;
        auto add = [&](double u, double v, bool fromSearch) {
            IwVector3d p;
            IwVector3d q;
            if (EvaluatePoint(u, p) != IW_SUCCESS || other.EvaluatePoint(v, q) != IW_SUCCESS) return;
            if (!Finite(p) || !Finite(q)) return;
            const double d = (p - q).Length();
            if (d <= tol) found.push_back({u, v, p, q, d, fromSearch});
        };

        if (BoxesMeet(boxA, boxB, tol)) {
            // Ends first: on equal distance an exact end wins over the search's
            // rounded copy of it.
            for (const double u : {rangeA.GetMin(), rangeA.GetMax()}) {
                IwVector3d p;
                if (EvaluatePoint(u, p) != IW_SUCCESS) continue;
                bool near = false;
                double v = 0.0;
                double d = 0.0;
                if (other.DropPoint(rangeB, p, tol, near, v, d) == IW_SUCCESS && near) add(u, v, false);
            }
            for (const double v : {rangeB.GetMin(), rangeB.GetMax()}) {
                IwVector3d q;
                if (other.EvaluatePoint(v, q) != IW_SUCCESS) continue;
                bool near = false;
                double u = 0.0;
                double d = 0.0;
                if (DropPoint(rangeA, q, tol, near, u, d) == IW_SUCCESS && near) add(u, v, false);
            }

            // Curves whose boxes stay apart are answered without Open CASCADE.
            const Handle(Geom_Curve) curveA = OcctCurveFromIw(*this);
            const Handle(Geom_Curve) curveB = OcctCurveFromIw(other);
            if (curveA.IsNull() || curveB.IsNull()) return IW_ERR_BAD_ARGUMENT;
            std::vector<Span> spansA;
            std::vector<Span> spansB;
            if (!CollectSpans(*this, rangeA, spansA) || !CollectSpans(other, rangeB, spansB)) return IW_ERR_GENERIC;
            for (const Span& sa : spansA) {
                for (const Span& sb : spansB) {
                    if (!BoxesMeet(sa.box, sb.box, tol)) continue;
                    GeomAdaptor_Curve adaptorA(curveA, sa.a, sa.b);
                    GeomAdaptor_Curve adaptorB(curveB, sb.a, sb.b);
                    Extrema_ExtCC search(adaptorA, adaptorB);
                    // Parallel pieces (lines on one line, arcs of one circle) meet
                    // only where an end of one lies on the other: the end checks
                    // above found those. A search without answer leaves the same.
                    if (!search.IsDone() || search.IsParallel()) continue;
                    for (int i = 1; i <= search.NbExt(); ++i) {
                        if (!(search.SquareDistance(i) <= tol * tol)) continue;
                        Extrema_POnCurv onA;
                        Extrema_POnCurv onB;
                        search.Points(i, onA, onB);
                        double u = onA.Parameter();
                        double v = onB.Parameter();
                        // Where the curves touch, the distance is flat and the search
                        // lands only near the touching point; a Newton step on the
                        // extremum condition finds it (kept when it stays on both
                        // spans and is no farther).
                        Extrema_LocateExtCC refine(adaptorA, adaptorB, u, v);
                        if (refine.IsDone() && refine.SquareDistance() <= search.SquareDistance(i)) {
                            Extrema_POnCurv refinedA;
                            Extrema_POnCurv refinedB;
                            refine.Point(refinedA, refinedB);
                            if (refinedA.Parameter() >= sa.a && refinedA.Parameter() <= sa.b &&
                                refinedB.Parameter() >= sb.a && refinedB.Parameter() <= sb.b) {
                                u = refinedA.Parameter();
                                v = refinedB.Parameter();
                            }
                        }
                        add(std::min(std::max(u, sa.a), sa.b), std::min(std::max(v, sb.a), sb.b), true);
                    }
                }
            }
        }

        // One solution per place, and every place its own solution: two crossings
        // close together (a line just above the lowest point of a circle crosses it
        // twice, a hair apart) are two places, however near. Copies of one place
        // are merged: exact copies (an end of each curve found on the other at a
        // shared corner), and neighbours between which the curves do not part, that
        // is where the distance halfway between them is no larger than at either.
        // That covers the search's rounded copy of an end and the several points
        // the search may land on where the curves touch; two ends found on the
        // other curve (not by the search) merge so only when they lie within the
        // tolerance of each other, so the two ends of a stretch over which the
        // curves run together stay two places.
        const double rounding = kit::kRelativeZeroTolerance * std::max(1.0, size);
        std::stable_sort(found.begin(), found.end(),
                         [](const Meeting& x, const Meeting& y) { return x.distance < y.distance; });
        std::vector<Meeting> kept;
        for (const Meeting& m : found) {
            bool same = false;
            for (const Meeting& k : kept) {
                if ((m.p - k.p).Length() <= rounding && (m.q - k.q).Length() <= rounding) {
                    same = true;
                    break;
                }
            }
            if (!same) kept.push_back(m);
        }
        std::stable_sort(kept.begin(), kept.end(), [](const Meeting& x, const Meeting& y) { return x.u < y.u; });
        std::vector<Meeting> places;
        for (const Meeting& m : kept) {
            if (!places.empty()) {
                Meeting& last = places.back();
                const bool mayMerge = m.fromSearch || last.fromSearch || (m.p - last.p).Length() <= tol;
                IwVector3d middle;
                bool near = false;
                double v = 0.0;
                double d = 0.0;
                if (mayMerge && EvaluatePoint(0.5 * (last.u + m.u), middle) == IW_SUCCESS &&
                    other.DropPoint(rangeB, middle, tol, near, v, d) == IW_SUCCESS && near &&
                    d <= std::max(last.distance, m.distance) + rounding) {
                    // The exact end stands for the place, else the nearer meeting.
                    const bool takeNew = last.fromSearch && (!m.fromSearch || m.distance < last.distance);
                    if (takeNew) last = m;
                    continue;
                }
            }
            places.push_back(m);
        }

        IwSolutionArray result;
        for (const Meeting& m : places) {
            IwSolution s;
            s.parameters[0] = m.u;
            s.parameters[1] = m.v;
            s.points[0] = m.p;
            s.points[1] = m.q;
            s.distance = m.distance;
            if (result.Add(s) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        }
        solutions = std::move(result);
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::bad_alloc&) {
        return IW_ERR_OUT_OF_MEMORY;
    }
}
