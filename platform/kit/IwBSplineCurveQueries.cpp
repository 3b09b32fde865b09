// IwBSplineCurve: geometric queries (line and arc tests, planarity, boxes, length,
// tessellation, nearest point). Everything here reads the curve, nothing changes it.
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Standard_Failure.hxx>
#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <vector>

#include <math.hxx>
#include <math_Vector.hxx>
#include "BSplineNearestPoint.h"
#include "IwBSplineCurve.h"
#include "IwBSplineCurveAccess.h"
#include "IwConstants.h"
#include "KitTolerances.h"
#include "OcctVectorBridge.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / IW_PI;

// NaN and infinity both fail here. IsOnPlane and DropPoint call it on their vector arguments
// before any arithmetic, because a NaN would otherwise travel through the dot products into the
// reported distances.
bool IsFinite(const IwVector3d& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// One knot span [a, b] (clipped to a range) with the knot indices that bound it in
// Open CASCADE's numbering, for evaluation inside the span.
struct Span {
    // Indices of the two neighbouring knots whose polynomial piece is used, so to is from + 1. The
    // parameters a and b may lie strictly between those knots when the range cuts the span.
    int from;
    int to;
    double a;
    double b;
};

// Clips each knot interval to [a, b] and keeps the pieces with positive length, in increasing
// order. With knots 0, 1, 2, 3 and the range [0.5, 2] the result is [0.5, 1] and [1, 2]. A
// reversed range gives an empty list.
std::vector<Span> SpansIn(const Handle(Geom_BSplineCurve) & c, double a, double b) {
    std::vector<Span> spans;
    for (int i = c->FirstUKnotIndex(); i < c->LastUKnotIndex(); ++i) {
        const double sa = std::max(c->Knot(i), a);
        const double sb = std::min(c->Knot(i + 1), b);
        // The strict comparison drops spans that only touch the range. In the example the third
        // span clips to [2, 2] and is left out.
        if (sb > sa) spans.push_back({i, i + 1, sa, sb});
    }
    if (spans.empty() && b >= a) {  // a zero-length range: the span that holds it
        int i1 = 0;
        int i2 = 0;
        c->LocateU(a, 0.0, i1, i2);
        // LocateU may answer with the last knot, which starts no span. The clamp keeps both from
        // and from + 1 valid: with knots 1 to 4 and the parameter on knot 4, the span becomes 3 to
        // 4.
        int from = std::max(c->FirstUKnotIndex(), std::min(i1, c->LastUKnotIndex() - 1));
        spans.push_back({from, from + 1, a, b});
    }
    return spans;
}

// Sample count per span for searches that must bracket every root of a
// derivative (see kExtremaSamplesPerDegree).
int SamplesPerSpan(const Handle(Geom_BSplineCurve) & c) {
    // The derivative of a quotient has a numerator of up to about twice the degree, and so more
    // possible roots. A rational cubic is therefore sampled as if it had degree 6.
    const int degree = c->Degree() * (c->IsRational() ? 2 : 1);
    // The extra one is there because m samples make m - 1 intervals. The floor of 5 leaves at
    // least four intervals per span even for a straight piece.
    return std::max(5, kit::kExtremaSamplesPerDegree * degree + 1);
}

// The smallest and largest value of d . C(t) over [a, b] for each of `count`
// directions: the ends, every sample and every root of d . C'(t) that a sign change
// between samples brackets, refined to machine precision. For a B-spline the
// derivative is piecewise rational of bounded degree, so the dense samples bracket
// all of its simple roots.
void LinearExtremes(const Handle(Geom_BSplineCurve) & c, double a, double b, const gp_Vec* dirs, int count,
                    double* fmin, double* fmax) {
    // Start from an inverted range so that the first value considered sets both limits. If SpansIn
    // returns nothing, the limits stay infinite.
    for (int k = 0; k < count; ++k) {
        fmin[k] = HUGE_VAL;
        fmax[k] = -HUGE_VAL;
    }
    const int m = SamplesPerSpan(c);
    std::vector<double> ts(static_cast<size_t>(m));
    std::vector<gp_Pnt> ps(static_cast<size_t>(m));
    std::vector<gp_Vec> vs(static_cast<size_t>(m));
    for (const Span& s : SpansIn(c, a, b)) {
        for (int j = 0; j < m; ++j) {
            // The last sample takes s.b itself, since the interpolated value could round to
            // slightly past the span.
            const double t = j == m - 1 ? s.b : s.a + (s.b - s.a) * static_cast<double>(j) / (m - 1);
            ts[static_cast<size_t>(j)] = t;
            // Evaluating with the span's own knot indices gives the one-sided derivative at a
            // knot. Where the tangent breaks at a knot, each neighbouring span sees its own slope
            // and no false bracket arises across the break.
            c->LocalD1(t, s.from, s.to, ps[static_cast<size_t>(j)], vs[static_cast<size_t>(j)]);
        }
        // The points and derivatives were evaluated once for the span and are shared by every
        // direction; only the root refinement evaluates the curve again.
        for (int k = 0; k < count; ++k) {
            const gp_Vec& d = dirs[k];
            auto value = [&](const gp_Pnt& p) { return d.X() * p.X() + d.Y() * p.Y() + d.Z() * p.Z(); };
            auto slope = [&](double t) {
                gp_Pnt p;
                gp_Vec v;
                c->LocalD1(t, s.from, s.to, p, v);
                return d.Dot(v);
            };
            auto consider = [&](double f) {
                fmin[k] = std::min(fmin[k], f);
                fmax[k] = std::max(fmax[k], f);
            };
            // Taking every sample covers extremes that have no sign change inside an interval: the
            // range ends, corners at knots, and samples where the slope is exactly zero.
            for (int j = 0; j < m; ++j) consider(value(ps[static_cast<size_t>(j)]));
            for (int j = 0; j + 1 < m; ++j) {
                double lo = ts[static_cast<size_t>(j)];
                double hi = ts[static_cast<size_t>(j + 1)];
                double glo = d.Dot(vs[static_cast<size_t>(j)]);
                double ghi = d.Dot(vs[static_cast<size_t>(j + 1)]);
                // Only a strict sign change is refined. A zero slope at a sample needs no search
                // because its value has already been considered, and the negated form also skips
                // NaN.
                if (!(glo * ghi < 0.0)) continue;
                // Illinois regula falsi: superlinear, and never leaves the bracket.
                int side = 0;
                for (int it = 0;
                     it < kit::kExtremaRootIterations && hi - lo > 4e-16 * (std::fabs(lo) + std::fabs(hi) + 1e-300);
                     ++it) {
                    // Zero of the straight line through the two slopes. With lo = 0, hi = 1, glo =
                    // -1 and ghi = 3 this gives t = 1 / 4 = 0.25.
                    double t = (lo * ghi - hi * glo) / (ghi - glo);
                    // Rounding can place the estimate on or outside an end of the bracket, which
                    // would stop progress, so bisect in that case.
                    if (!(t > lo && t < hi)) t = 0.5 * (lo + hi);
                    const double g = slope(t);
                    if (g == 0.0) {
                        // Collapsing the bracket makes the midpoint taken after the loop equal to
                        // this root.
                        lo = hi = t;
                        break;
                    }
                    // The new point replaces the end whose slope has the same sign, so the two
                    // ends keep opposite signs and the root stays between them.
                    if ((g < 0.0) == (glo < 0.0)) {
                        lo = t;
                        glo = g;
                        // The same end has moved twice running, so the slope kept at the other end
                        // is halved to pull the next estimate towards it. Halving changes the
                        // weight but not the sign, so the bracket still holds. The branch below
                        // does the same for the opposite side.
                        if (side == -1) ghi *= 0.5;
                        side = -1;
                    } else {
                        hi = t;
                        ghi = g;
                        if (side == 1) glo *= 0.5;
                        side = 1;
                    }
                }
                gp_Pnt p;
                // The slope is close to zero here, so a small remaining error in the parameter
                // changes the value only to second order.
                c->LocalD0(0.5 * (lo + hi), s.from, s.to, p);
                consider(value(p));
            }
        }
    }
}

// Parameters of `samples` points per knot span over [a, b], span ends included,
// increasing.
std::vector<double> SampleParameters(const Handle(Geom_BSplineCurve) & c, double a, double b, ULONG samples) {
    // Each span contributes its start and inner points but not its end, which is the start of the
    // next span. Spans [0, 1] and [1, 2] with two samples give 0, 0.5, 1, 1.5 and then the closing
    // 2. A count of zero is treated as one.
    std::vector<double> ts;
    const ULONG per = std::max<ULONG>(samples, 1);
    for (const Span& s : SpansIn(c, a, b)) {
        for (ULONG j = 0; j < per; ++j)
            ts.push_back(s.a + (s.b - s.a) * static_cast<double>(j) / static_cast<double>(per));
    }
    // No span adds its own end, so the end of the range has to be added once here.
    ts.push_back(b);
    return ts;
}

// Two unit vectors that make a right-handed orthonormal frame with unit `u`.
void Perpendiculars(const IwVector3d& u, IwVector3d& v1, IwVector3d& v2) {
    // Pick an axis whose component in u is below 0.6, so that the cross product has a length of at
    // least 0.8 and can be normalised. If x and y are both 0.6 or more in size, z squared is at
    // most 0.28, so the z axis qualifies.
    const IwVector3d helper = std::fabs(u.x()) < 0.6   ? IwVector3d(1, 0, 0)
                              : std::fabs(u.y()) < 0.6 ? IwVector3d(0, 1, 0)
                                                       : IwVector3d(0, 0, 1);
    v1 = u.Cross(helper);
    v1.Unitize();
    // The product of two perpendicular unit vectors already has unit length, so this one needs no
    // normalising.
    v2 = u.Cross(v1);
}

// Longest side of the box around the control points, used by IsLine to scale its smallest
// tolerance. The stored coordinates are multiplied by the weight, so (4, 2, 0) with weight 2
// stands for the point (2, 1, 0). Weights must not be zero.
double ControlBoxSize(const IwBSplineCurve& curve) {
    const IwControlPoint* cps = curve.GetControlPointsPointer();
    IwExtent3d box;
    for (ULONG i = 0; i < curve.GetNumberControlPoints(); ++i) {
        const double w = cps[i].Weight();
        box.AddPoint3d(IwVector3d(cps[i].x / w, cps[i].y / w, cps[i].z / w));
    }
    return std::max(box.XLength(), std::max(box.YLength(), box.ZLength()));
}

// Projects q onto the line and clamps the result to the segment. For q = (3, 1) and the segment
// (0, 0) to (2, 0), s is 6 / 4 = 1.5, clamped to 1, and the distance is measured from (2, 0). If
// both ends coincide, s stays 0 and the distance to p0 is returned.
double DistanceToSegment(const IwVector3d& q, const IwVector3d& p0, const IwVector3d& p1) {
    const IwVector3d d = p1 - p0;
    const double l2 = d.LengthSquared();
    double s = l2 > 0.0 ? (q - p0).Dot(d) / l2 : 0.0;
    s = std::min(1.0, std::max(0.0, s));
    return (q - (p0 + d * s)).Length();
}

}  // namespace

// Builds a frame on the chord between the curve's ends, bounds the whole curve along its three
// directions with LinearExtremes, then walks samples to see that it does not run backwards. The
// start and end arguments are written only when the answer is true.
bool IwBSplineCurve::IsLine(ULONG samplesPerSpan, double tolerance, IwVector3d& start, IwVector3d& end) const {
    if (!m_valid || !std::isfinite(tolerance)) return false;
    try {
        const Handle(Geom_BSplineCurve)& c = m_occt->curve;
        IwVector3d s;
        IwVector3d e;
        if (GetEnds(s, e) != IW_SUCCESS) return false;
        // The floor grows with the size of the curve so that rounding in large coordinates does
        // not fail a straight curve. It also replaces a zero or negative tolerance.
        const double tol = std::max(tolerance, kit::kRelativeZeroTolerance * (1.0 + ControlBoxSize(*this)));
        const double length = (e - s).Length();
        // A closed or nearly closed curve has no usable chord direction and is not a line. The
        // negated test rejects a NaN length as well.
        if (!(length > tol)) return false;
        const IwVector3d u = (e - s) / length;
        IwVector3d v1;
        IwVector3d v2;
        Perpendiculars(u, v1, v2);
        const gp_Vec dirs[3] = {OcctVectorFromIw(u), OcctVectorFromIw(v1), OcctVectorFromIw(v2)};
        double fmin[3];
        double fmax[3];
        const IwExtent1d natural = GetNaturalInterval();
        LinearExtremes(c, natural.GetMin(), natural.GetMax(), dirs, 3, fmin, fmax);
        const double s0 = u.Dot(s);
        // The curve may not overshoot either end of its chord. With length 10 and tolerance 0.01,
        // positions from -0.01 to 10.01 are accepted.
        if (fmin[0] - s0 < -tol || fmax[0] - s0 > length + tol) return false;
        // Both extremes count because the curve may stray to either side of the chord.
        const double dev1 = std::max(std::fabs(fmax[1] - v1.Dot(s)), std::fabs(fmin[1] - v1.Dot(s)));
        const double dev2 = std::max(std::fabs(fmax[2] - v2.Dot(s)), std::fabs(fmin[2] - v2.Dot(s)));
        // With a tolerance of 1, deviations of 0.8 and 0.8 pass here although they combine to
        // about 1.13. They may occur at different points of the curve, so this alone decides
        // nothing.
        if (dev1 > tol || dev2 > tol) return false;
        // Each bound alone holds; their combination is only an upper bound of the
        // distance from the line, so check the distance itself at the samples.
        const bool surelyClose = std::hypot(dev1, dev2) <= tol;
        double furthest = -HUGE_VAL;
        for (double t : SampleParameters(c, natural.GetMin(), natural.GetMax(), samplesPerSpan)) {
            const IwVector3d q = IwVectorFromOcct(c->Value(t));
            const double along = u.Dot(q - s);
            if (along < furthest - tol) return false;  // turns back
            // Comparing with the furthest position, not the previous one, keeps many small
            // backward steps from adding up to more than the tolerance.
            furthest = std::max(furthest, along);
            if (!surelyClose && (q - s - u * along).Length() > tol) return false;
        }
        start = s;
        end = e;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Fits a circle through three curve points, then checks samples against it while adding up the
// angle travelled. The frame's x axis points at the curve's start, so the start angle is 0 and the
// end angle is the sweep, at most 360 degrees. The outputs are written only on success.
bool IwBSplineCurve::IsArc(ULONG samplesPerSpan, double tolerance, IwAxis2Placement& placement, double& radius,
                           double& startDegrees, double& endDegrees) const {
    if (!m_valid || !std::isfinite(tolerance) || tolerance < 0.0) return false;
    try {
        const Handle(Geom_BSplineCurve)& c = m_occt->curve;
        const IwExtent1d natural = GetNaturalInterval();
        IwVector3d s;
        IwVector3d e;
        if (GetEnds(s, e) != IW_SUCCESS) return false;
        // The circle through the start and the points at a third and two thirds of
        // the interval: three distinct points on any arc, closed ones included.
        const IwVector3d p1 = IwVectorFromOcct(c->Value(natural.Evaluate(1.0 / 3.0)));
        const IwVector3d p2 = IwVectorFromOcct(c->Value(natural.Evaluate(2.0 / 3.0)));
        const IwVector3d a = p1 - s;
        const IwVector3d b = p2 - s;
        const IwVector3d n = a.Cross(b);
        const double n2 = n.LengthSquared();
        // The cross product's length is the product of both lengths and the sine of the angle
        // between them, so this test does not depend on scale. It rejects collinear points and,
        // because the comparison is strict, coincident ones.
        if (!(n.Length() > kit::kSingularPivotRatio * a.Length() * b.Length())) return false;
        // Circumcentre of the three points. For s at the origin, a = (2, 0, 0) and b = (0, 2, 0),
        // n is (0, 0, 4) and the sum is (32, 32, 0). Dividing by 2 * 16 gives the centre (1, 1,
        // 0).
        const IwVector3d centre = s + (b.Cross(n) * a.LengthSquared() + n.Cross(a) * b.LengthSquared()) / (2.0 * n2);
        const double r = (s - centre).Length();
        if (!(r > 0.0) || !std::isfinite(r)) return false;
        // Taking the normal from a x b makes the three points run counterclockwise about z, so
        // travel along the arc counts as a positive angle.
        IwVector3d z = n;
        z.Unitize();
        IwVector3d x = (s - centre) / r;
        IwVector3d y = z.Cross(x);
        // Every sample within the tolerance of the circle, and the angle about z
        // growing from sample to sample.
        const double slack = tolerance / r;
        double previous = 0.0;
        double sweep = 0.0;
        bool first = true;
        // A minimum density applies whatever the caller asks for, because the unwrapping below
        // reads the angle correctly only if neighbouring samples are less than half a turn apart.
        const ULONG per = std::max(samplesPerSpan, kit::kMinArcSamplesPerSpan);
        for (double t : SampleParameters(c, natural.GetMin(), natural.GetMax(), per)) {
            const IwVector3d q = IwVectorFromOcct(c->Value(t)) - centre;
            const double h = q.Dot(z);
            const double px = q.Dot(x);
            const double py = q.Dot(y);
            const double rho = std::hypot(px, py);
            // Combines the height above the plane with the radial error, which gives the true
            // distance from the circle.
            if (std::hypot(h, rho - r) > tolerance) return false;
            const double angle = std::atan2(py, px);
            if (!first) {
                // The angle from atan2 jumps at half a turn, so the difference is brought back
                // into (-pi, pi]. Going from 3.0 to -3.0 gives -6.0, which becomes about 0.283.
                double step = angle - previous;
                while (step > IW_PI) step -= 2.0 * IW_PI;
                while (step <= -IW_PI) step += 2.0 * IW_PI;
                // A backward step is tolerated up to the angle that the tolerance spans at this
                // radius, for example 0.01 / 10 = 0.001 radians.
                if (step < -slack) return false;
                sweep += step;
            }
            previous = angle;
            first = false;
        }
        // More than one full turn is refused. An excess within the slack is cut to exactly one
        // turn on the next line.
        if (!(sweep > 0.0) || sweep > 2.0 * IW_PI + slack) return false;
        sweep = std::min(sweep, 2.0 * IW_PI);
        IwAxis2Placement frame;
        if (frame.SetCanonical(centre, x, y) != IW_SUCCESS) return false;
        placement = frame;
        radius = r;
        startDegrees = 0.0;
        endDegrees = sweep * kDegreesPerRadian;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Measures the signed height of the curve along the unit normal and compares its extremes with the
// plane's level. A curve off the plane is still a success: the status reports bad input or a
// failed computation, and onPlane carries the answer. A null interval means the whole curve.
IwStatus IwBSplineCurve::IsOnPlane(const IwVector3d& planePoint, const IwVector3d& normal, double tolerance,
                                   bool& onPlane, double& deviation, const IwExtent1d* interval) const {
    IwExtent1d range;
    if (!CheckInterval(interval != nullptr ? *interval : GetNaturalInterval(), range)) return IW_ERR_BAD_ARGUMENT;
    // An infinite tolerance is allowed and accepts any finite deviation. A negative one is allowed
    // too and makes onPlane false, since the deviation is never below zero.
    if (!IsFinite(planePoint) || !IsFinite(normal) || std::isnan(tolerance)) return IW_ERR_BAD_ARGUMENT;
    IwVector3d u = normal;
    // The normal must have unit length for differences of dot products to be distances.
    if (!(u.Length() > kit::kZeroVectorLength) || u.Unitize() != IW_SUCCESS) return IW_ERR_BAD_ARGUMENT;
    try {
        const gp_Vec dir = OcctVectorFromIw(u);
        double fmin = 0.0;
        double fmax = 0.0;
        LinearExtremes(m_occt->curve, range.GetMin(), range.GetMax(), &dir, 1, &fmin, &fmax);
        const double level = u.Dot(planePoint);
        // The furthest point is at one of the two extremes. With level 5 and heights from 4.9 to
        // 5.3 the deviation is 0.3.
        deviation = std::max(std::fabs(fmax - level), std::fabs(fmin - level));
        onPlane = deviation <= tolerance;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
}

// Boxes the control points of the requested piece, which is quick but can be larger than the curve
// itself. CalculateTightBoundingBox finds the real extremes at a higher cost.
IwStatus IwBSplineCurve::CalculateBoundingBox(const IwExtent1d& interval, IwExtent3d& box) const {
    IwExtent1d range;
    if (!CheckInterval(interval, range)) return IW_ERR_BAD_ARGUMENT;
    try {
        Handle(Geom_BSplineCurve) c = m_occt->curve;
        const IwExtent1d natural = GetNaturalInterval();
        // A single parameter is answered by evaluating one point, so Segment is never asked for an
        // empty piece.
        if (range.GetLength() <= 0.0) {
            IwVector3d p;
            const IwStatus status = EvaluatePoint(range.GetMin(), p);
            if (status != IW_SUCCESS) return status;
            box.Init();
            box.AddPoint3d(p);
            return IW_SUCCESS;
        }
        if (range.GetMin() != natural.GetMin() || range.GetMax() != natural.GetMax()) {
            // Segment changes the curve in place and the handle refers to the member's own curve,
            // so the cut has to be made on a copy. The whole interval needs no cut and skips the
            // copy.
            c = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
            c->Segment(range.GetMin(), range.GetMax(), 0.0);
        }
        // The curve lies in the convex hull of its (positively weighted) poles.
        IwExtent3d result;
        for (int i = 1; i <= c->NbPoles(); ++i) result.AddPoint3d(IwVectorFromOcct(c->Pole(i)));
        box = result;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
}

IwStatus IwBSplineCurve::CalculateTightBoundingBox(const IwExtent1d& interval, IwExtent3d& box) const {
    IwExtent1d range;
    if (!CheckInterval(interval, range)) return IW_ERR_BAD_ARGUMENT;
    try {
        // Along the coordinate axes the dot product is the coordinate itself, so the three pairs
        // of extremes are the sides of the box.
        const gp_Vec dirs[3] = {gp_Vec(1, 0, 0), gp_Vec(0, 1, 0), gp_Vec(0, 0, 1)};
        double fmin[3];
        double fmax[3];
        LinearExtremes(m_occt->curve, range.GetMin(), range.GetMax(), dirs, 3, fmin, fmax);
        // The exact end points (a clamped end is its control point).
        IwExtent3d result;
        result.SetMinMax(IwVector3d(fmin[0], fmin[1], fmin[2]), IwVector3d(fmax[0], fmax[1], fmax[2]));
        const IwExtent1d natural = GetNaturalInterval();
        IwVector3d s;
        IwVector3d e;
        // Adding the stored ends can only enlarge the box, by rounding differences at most. Each
        // end is added only if the range reaches exactly to it.
        if (GetEnds(s, e) == IW_SUCCESS) {
            if (range.GetMin() == natural.GetMin()) result.AddPoint3d(s);
            if (range.GetMax() == natural.GetMax()) result.AddPoint3d(e);
        }
        box = result;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
}

// Integrates the speed |C'(t)| by Gauss quadrature, one knot span at a time, because the speed is
// smooth within a span but may break at a knot. A constant speed of 2 over [0, 3] with one node
// gives 2 * 1.5 * 2 = 6.
IwStatus IwBSplineCurve::ApproximateLength(const IwExtent1d& interval, ULONG pointsPerSpan, double& length) const {
    IwExtent1d range;
    if (!CheckInterval(interval, range)) return IW_ERR_BAD_ARGUMENT;
    try {
        // Limited to 1 to 61 nodes before the cast, so a request for 0 uses 1 and one for 200 uses
        // 61.
        const int n = static_cast<int>(std::min<ULONG>(std::max<ULONG>(pointsPerSpan, 1), 61));
        math_Vector nodes(1, n);
        math_Vector weights(1, n);
        if (!math::OrderedGaussPointsAndWeights(n, nodes, weights)) return IW_ERR_GENERIC;
        const Handle(Geom_BSplineCurve)& c = m_occt->curve;
        double sum = 0.0;
        for (const Span& s : SpansIn(c, range.GetMin(), range.GetMax())) {
            // The nodes lie in [-1, 1] and are mapped to mid + half * node. The same half scales
            // the weights: the span [2, 6] has half 2 and mid 4. A zero-length range gives half 0
            // and so length 0.
            const double half = 0.5 * (s.b - s.a);
            const double mid = 0.5 * (s.a + s.b);
            for (int i = 1; i <= n; ++i) {
                gp_Pnt p;
                gp_Vec v;
                c->LocalD1(mid + half * nodes(i), s.from, s.to, p, v);
                sum += weights(i) * half * v.Magnitude();
            }
        }
        length = sum;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
}

// Open CASCADE proposes parameters, then each chord is checked and split where needed, and points
// are added up to minPoints. Null output arrays are skipped. The others are filled from the same
// parameter list, so their entries correspond by index.
IwStatus IwBSplineCurve::Tessellate(const IwExtent1d& interval, double chordTolerance, double angleTolerance,
                                    ULONG minPoints, IwTA<double>* parameters, IwTA<IwVector3d>* points,
                                    IwTA<IwVector3d>* tangents) const {
    IwExtent1d range;
    if (!CheckInterval(interval, range) || !(range.GetLength() > 0.0)) return IW_ERR_BAD_ARGUMENT;
    if (!std::isfinite(chordTolerance) || !(chordTolerance > 0.0) || !std::isfinite(angleTolerance))
        return IW_ERR_BAD_ARGUMENT;
    // Checked before the cast to int below, and before the filling loop could grow the list past
    // the limit.
    if (minPoints > kit::kMaxTessellationPoints) return IW_ERR_BAD_ARGUMENT;
    try {
        const Handle(Geom_BSplineCurve)& c = m_occt->curve;
        const double a = range.GetMin();
        const double b = range.GetMax();
        // Without an angle limit only the chord deflection decides; Open CASCADE
        // needs some angle, so give it one that never binds before the chord does.
        const double angular = angleTolerance > 0.0 ? angleTolerance : IW_PI;
        GeomAdaptor_Curve adaptor(c, a, b);
        GCPnts_TangentialDeflection td(adaptor, a, b, angular, chordTolerance,
                                       static_cast<int>(std::max<ULONG>(minPoints, 2)), 1e-9 * range.GetLength(), 0.0);
        std::vector<double> ts;
        for (int i = 1; i <= td.NbPoints(); ++i) ts.push_back(td.Parameter(i));
        std::sort(ts.begin(), ts.end());
        // The list must begin and end at exactly a and b. As a is less than b, this also leaves at
        // least two entries, which the countdown loop below relies on.
        if (ts.empty() || ts.front() != a) ts.insert(ts.begin(), a);
        if (ts.back() != b) ts.push_back(b);
        // Check every chord at its quarter points and split it where the curve strays
        // beyond the tolerance: the deflection algorithm is a heuristic, this check
        // makes the contract hold.
        std::vector<double> checked;
        std::vector<std::pair<double, double>> stack;
        checked.push_back(ts.front());
        // Pushed from last to first so that the leftmost chord is taken off the stack first.
        for (size_t i = ts.size() - 1; i >= 1; --i) stack.emplace_back(ts[i - 1], ts[i]);
        while (!stack.empty()) {
            const auto chord = stack.back();
            stack.pop_back();
            const IwVector3d p0 = IwVectorFromOcct(c->Value(chord.first));
            const IwVector3d p1 = IwVectorFromOcct(c->Value(chord.second));
            bool fits = true;
            // The midpoint alone would miss an S-shaped piece that crosses its chord there.
            for (double f : {0.25, 0.5, 0.75}) {
                const IwVector3d q = IwVectorFromOcct(c->Value(chord.first + f * (chord.second - chord.first)));
                if (DistanceToSegment(q, p0, p1) > chordTolerance) {
                    fits = false;
                    break;
                }
            }
            const double mid = 0.5 * (chord.first + chord.second);
            // Once the two parameters are neighbouring doubles, the midpoint equals one of them.
            // The chord is then accepted as it is, because splitting it would never end.
            if (!fits && mid > chord.first && mid < chord.second) {
                // Each chord still on the stack will add at least one point, so the sum shows
                // early that the limit will be passed.
                if (checked.size() + stack.size() > kit::kMaxTessellationPoints) return IW_ERR_BAD_ARGUMENT;
                // The right half goes on first so that the left half is handled next, which keeps
                // the checked list in increasing order.
                stack.emplace_back(mid, chord.second);
                stack.emplace_back(chord.first, mid);
            } else {
                // The chord's first parameter is already the last entry of the list, so only its
                // end is added.
                checked.push_back(chord.second);
            }
        }
        // At least minPoints: split the longest chord (by parameter) until there are.
        while (checked.size() < std::max<ULONG>(minPoints, 2)) {
            // Among equal chords the earliest is split. For 0, 1, 3 with four points wanted, the
            // chord from 1 to 3 is the longest and 2 is inserted between them, so the list stays
            // sorted.
            size_t longest = 0;
            for (size_t i = 1; i + 1 < checked.size(); ++i)
                if (checked[i + 1] - checked[i] > checked[longest + 1] - checked[longest]) longest = i;
            checked.insert(checked.begin() + static_cast<long>(longest) + 1,
                           0.5 * (checked[longest] + checked[longest + 1]));
        }
        // The check inside the loop runs only when a chord is split, so a list that was already
        // too long is caught here.
        if (checked.size() > kit::kMaxTessellationPoints) return IW_ERR_BAD_ARGUMENT;
        IwTA<double> ps;
        IwTA<IwVector3d> xs;
        IwTA<IwVector3d> ds;
        for (size_t i = 0; i < checked.size(); ++i) {
            const double t = checked[i];
            if (parameters != nullptr) ps.Add(t);
            if (points != nullptr) xs.Add(IwVectorFromOcct(c->Value(t)));
            if (tangents != nullptr) {
                IwVector3d r[2];
                const IwStatus status = Evaluate(t, 1, i + 1 == checked.size(), r);
                if (status != IW_SUCCESS) return status;
                // Where the derivative vanishes there is no direction. A zero vector is stored so
                // that the tangents stay aligned with the points and parameters.
                if (r[1].Unitize() != IW_SUCCESS) r[1] = IwVector3d(0.0, 0.0, 0.0);
                ds.Add(r[1]);
            }
        }
        // The caller's arrays are replaced only after every point has been evaluated, so an error
        // return leaves them as they were.
        if (parameters != nullptr) *parameters = std::move(ps);
        if (points != nullptr) *points = std::move(xs);
        if (tangents != nullptr) *tangents = std::move(ds);
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::bad_alloc&) {
        return IW_ERR_OUT_OF_MEMORY;
    }
}

// Finds the nearest point of the curve within the interval. The parameter and distance are written
// even when found is false, which only means that the nearest point is further away than the
// tolerance.
IwStatus IwBSplineCurve::DropPoint(const IwExtent1d& interval, const IwVector3d& point, double tolerance, bool& found,
                                   double& parameter, double& distance) const {
    IwExtent1d range;
    if (!CheckInterval(interval, range)) return IW_ERR_BAD_ARGUMENT;
    if (!IsFinite(point) || std::isnan(tolerance)) return IW_ERR_BAD_ARGUMENT;
    try {
        // The search writes to locals, so the caller's values stay unchanged if it throws.
        double bestT = 0.0;
        double bestD = 0.0;
        NearestPoint(m_occt->curve, range.GetMin(), range.GetMax(), OcctPointFromIw(point), bestT, bestD);
        parameter = bestT;
        distance = bestD;
        found = bestD <= tolerance;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
}
