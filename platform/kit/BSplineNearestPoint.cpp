/*
 * Finds the point of a B-spline curve nearest a given point within a parameter range. NearestPoint
 * tries both range ends, then works span by span: straight spans are solved by projection, others
 * are sampled, and a sample no farther than its neighbours goes to RefineNearestParameter, a
 * Newton iteration confined between those neighbours. The first of equally near candidates stands.
 */
#include "BSplineNearestPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "KitTolerances.h"

// Newton's method on (C(t) - p) . C'(t), half the derivative of the squared distance, evaluated on
// the span from..to only. The best parameter met is kept apart from the current one, so the answer
// is never farther from p than the starting t.
double RefineNearestParameter(const Handle(Geom_BSplineCurve) & c, int from, int to, const gp_Pnt& p, double t,
                              double lo, double hi) {
    double best = t;
    gp_Pnt q;
    c->LocalD0(t, from, to, q);
    double bestD2 = p.SquareDistance(q);
    const double scale = std::fabs(lo) + std::fabs(hi) + (hi - lo);
    for (int i = 0; i < kit::kNearestPointIterations; ++i) {
        gp_Vec d1, d2;
        c->LocalD2(t, from, to, q, d1, d2);
        const gp_Vec r(p, q);
        const double g = r.Dot(d1);
        const double dg = d1.SquareMagnitude() + r.Dot(d2);
        // Without a positive second derivative the step would head for a maximum or divide by
        // zero; the negated test also stops on NaN.
        if (!(dg > 0.0)) break;
        double next = t - g / dg;
        next = std::min(hi, std::max(lo, next));
        const double step = next - t;
        t = next;
        c->LocalD0(t, from, to, q);
        const double d2t = p.SquareDistance(q);
        if (d2t < bestD2) {
            bestD2 = d2t;
            best = t;
        }
        if (std::fabs(step) <= 1e-16 * scale) break;
    }
    return best;
}

void NearestPoint(const Handle(Geom_BSplineCurve) & c, double a, double b, const gp_Pnt& p, double& parameter,
                  double& distance) {
    double bestT = a;
    double bestD = p.Distance(c->Value(a));
    auto consider = [&](double t, double d) {
        if (d < bestD) {
            bestD = d;
            bestT = t;
        }
    };
    consider(b, p.Distance(c->Value(b)));
    const bool straightSpans = c->Degree() == 1 && !c->IsRational();
    // More samples for higher degrees and for weights: a polynomial cubic gets 9 per span, a
    // rational one 15.
    const int samples = std::max(5, 2 * c->Degree() * (c->IsRational() ? 2 : 1) + 3);
    std::vector<double> ts(static_cast<size_t>(samples));
    std::vector<double> ds(static_cast<size_t>(samples));
    for (int i = c->FirstUKnotIndex(); i < c->LastUKnotIndex(); ++i) {
        const double sa = std::max(c->Knot(i), a);
        const double sb = std::min(c->Knot(i + 1), b);
        if (!(sb > sa)) continue;
        if (straightSpans) {
            // A polynomial span of degree 1 is a segment at constant speed.
            gp_Pnt p0, p1;
            c->LocalD0(sa, i, i + 1, p0);
            c->LocalD0(sb, i, i + 1, p1);
            const gp_Vec d(p0, p1);
            const double l2 = d.SquareMagnitude();
            // Projection onto the segment: p0 (0,0,0), p1 (10,0,0) and p (3,4,0) give f = 30/100 =
            // 0.3 and distance 5. A segment of no length takes f = 0.
            double f = l2 > 0.0 ? gp_Vec(p0, p).Dot(d) / l2 : 0.0;
            f = std::min(1.0, std::max(0.0, f));
            const double t = sa + f * (sb - sa);
            gp_Pnt q;
            c->LocalD0(t, i, i + 1, q);
            consider(t, p.Distance(q));
            continue;
        }
        for (int j = 0; j < samples; ++j) {
            const double t = j == samples - 1 ? sb : sa + (sb - sa) * static_cast<double>(j) / (samples - 1);
            gp_Pnt q;
            c->LocalD0(t, i, i + 1, q);
            ts[static_cast<size_t>(j)] = t;
            ds[static_cast<size_t>(j)] = p.SquareDistance(q);
        }
        for (int j = 0; j < samples; ++j) {
            const double dj = ds[static_cast<size_t>(j)];
            if (j > 0 && ds[static_cast<size_t>(j - 1)] < dj) continue;
            if (j + 1 < samples && ds[static_cast<size_t>(j + 1)] < dj) continue;
            const double lo = ts[static_cast<size_t>(std::max(j - 1, 0))];
            const double hi = ts[static_cast<size_t>(std::min(j + 1, samples - 1))];
            const double t = RefineNearestParameter(c, i, i + 1, p, ts[static_cast<size_t>(j)], lo, hi);
            gp_Pnt q;
            c->LocalD0(t, i, i + 1, q);
            consider(t, p.Distance(q));
        }
    }
    parameter = bestT;
    distance = bestD;
}
