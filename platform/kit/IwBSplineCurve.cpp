// IwBSplineCurve: data, construction, evaluation and the operations that change
// the curve. The geometric queries are in IwBSplineCurveQueries.cpp.
#include "IwBSplineCurve.h"

#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

#include "IwBSplineCurveAccess.h"
#include "KitTolerances.h"
#include "OcctVectorBridge.h"

namespace {

bool IsFinite(double v) { return std::isfinite(v); }

// Distinct knots and multiplicities of a full knot vector; values closer than
// `tolerance` are one knot (the first value stands).
void CompressKnots(const std::vector<double>& flat, double tolerance, std::vector<double>& knots,
                   std::vector<int>& mults) {
    knots.clear();
    mults.clear();
    for (double k : flat) {
        // Each value is compared with the first of its group, not with its predecessor, so a chain
        // of close values cannot creep along. With tolerance 1, the values 0, 0.8 and 1.6 give the
        // knots 0 (twice) and 1.6 (once).
        if (!knots.empty() && k - knots.back() <= tolerance) {
            ++mults.back();
        } else {
            knots.push_back(k);
            mults.push_back(1);
        }
    }
}

// The tolerance grows with the size of the parameters as well as with their range, because the
// spacing of doubles does: knots from 1000 to 1001 scale it by 1001 + 1 = 1002. Only the first and
// last values are read, so the vector has to be in ascending order.
double KnotTolerance(const std::vector<double>& flat) {
    if (flat.empty()) return 0.0;
    const double range = std::max(std::fabs(flat.front()), std::fabs(flat.back())) + (flat.back() - flat.front());
    return kit::kRelativeKnotTolerance * range;
}

// The Open CASCADE curve of checked kit data; null when Open CASCADE refuses it.
Handle(Geom_BSplineCurve) BuildOcct(int degree, bool rational, const std::vector<IwControlPoint>& controlPoints,
                                    const std::vector<double>& flatKnots) {
    try {
        const int n = static_cast<int>(controlPoints.size());
        TColgp_Array1OfPnt poles(1, n);
        TColStd_Array1OfReal weights(1, n);
        for (int i = 1; i <= n; ++i) {
            const IwControlPoint& cp = controlPoints[static_cast<size_t>(i - 1)];
            const double w = cp.Weight();
            // The kit stores weighted points multiplied by their weight, while Open CASCADE wants
            // the plain position and the weight apart: (4, 0, 0) with weight 2 becomes the pole
            // (2, 0, 0) with weight 2. SetFromOcct multiplies back.
            poles(i) = gp_Pnt(cp.x / w, cp.y / w, cp.z / w);
            weights(i) = w;
        }
        std::vector<double> knots;
        std::vector<int> mults;
        CompressKnots(flatKnots, KnotTolerance(flatKnots), knots, mults);
        const int nk = static_cast<int>(knots.size());
        if (nk < 2) return Handle(Geom_BSplineCurve)();
        // Open CASCADE refuses inner knots repeated more than the degree and end
        // knots repeated more than degree + 1.
        for (int i = 0; i < nk; ++i) {
            const bool end = i == 0 || i == nk - 1;
            // A cubic may thus have 4 equal knots at an end and 3 inside. The count is taken after
            // close values have been merged, so knots that differ only by less than the tolerance
            // can also exceed it.
            if (mults[static_cast<size_t>(i)] > degree + (end ? 1 : 0)) return Handle(Geom_BSplineCurve)();
        }
        TColStd_Array1OfReal k(1, nk);
        TColStd_Array1OfInteger m(1, nk);
        for (int i = 1; i <= nk; ++i) {
            k(i) = knots[static_cast<size_t>(i - 1)];
            m(i) = mults[static_cast<size_t>(i - 1)];
        }
        // The last argument switches off Open CASCADE's own check of the weights, so a curve whose
        // weights are all equal stays rational there too and agrees with m_rational.
        if (rational) return new Geom_BSplineCurve(poles, weights, k, m, degree, false, false);
        return new Geom_BSplineCurve(poles, k, m, degree, false);
    } catch (const Standard_Failure&) {
    } catch (const std::bad_alloc&) {}
    return Handle(Geom_BSplineCurve)();
}

}  // namespace

// ---------------------------------------------------------------------------
// IwBSplineCurveAccess

Handle(Geom_BSplineCurve) IwBSplineCurveAccess::Occt(const IwBSplineCurve& curve) {
    // The handle refers to the curve's own Open CASCADE object, not to a copy. A change made
    // through it would not reach m_controlPoints and m_knots, which is why the operations below
    // change a Copy() and take the result back with SetFromOcct.
    if (!curve.m_valid || !curve.m_occt) return Handle(Geom_BSplineCurve)();
    return curve.m_occt->curve;
}

// The way back from BuildOcct: fills the kit's degree, points and flat knots from an Open CASCADE
// curve and keeps the handle itself, so a non-periodic `occt` is shared with the caller
// afterwards. Points and knots are gathered in local vectors before the first member is assigned.
bool IwBSplineCurveAccess::SetFromOcct(IwBSplineCurve& curve, const Handle(Geom_BSplineCurve) & occt) {
    if (occt.IsNull()) return false;
    try {
        Handle(Geom_BSplineCurve) c = occt;
        if (c->IsPeriodic()) {
            // SetNotPeriodic works in place, so a copy is converted and the caller's periodic
            // curve keeps its form.
            c = Handle(Geom_BSplineCurve)::DownCast(occt->Copy());
            c->SetNotPeriodic();
        }
        const int n = c->NbPoles();
        const bool rational = c->IsRational();
        std::vector<IwControlPoint> points(static_cast<size_t>(n));
        bool planar = true;
        for (int i = 1; i <= n; ++i) {
            const gp_Pnt& p = c->Pole(i);
            IwControlPoint& cp = points[static_cast<size_t>(i - 1)];
            if (rational) {
                const double w = c->Weight(i);
                cp = {p.X() * w, p.Y() * w, p.Z() * w, w};
            } else {
                cp = {p.X(), p.Y(), p.Z(), IwControlPoint::kNoWeight};
            }
            if (p.Z() != 0.0) planar = false;
        }
        // The knot sequence repeats each knot by its multiplicity, as m_knots does: a cubic with
        // the knots 0 and 1, four times each, gives eight values.
        const TColStd_Array1OfReal& flat = c->KnotSequence();
        std::vector<double> knots;
        knots.reserve(static_cast<size_t>(flat.Length()));
        for (int i = flat.Lower(); i <= flat.Upper(); ++i) knots.push_back(flat(i));

        curve.m_degree = c->Degree();
        curve.m_rational = rational;
        curve.m_controlPoints = std::move(points);
        curve.m_knots = std::move(knots);
        // The dimension is only ever raised here. A flat result leaves it as it was, since a piece
        // of a 3D curve may happen to lie in z = 0; callers that know the right dimension set it
        // afterwards.
        if (!planar) curve.m_dimension = 3;
        if (!curve.m_occt) curve.m_occt.reset(new IwBSplineCurveOcct);
        curve.m_occt->curve = c;
        curve.m_valid = true;
        return true;
    } catch (const Standard_Failure&) {
    } catch (const std::bad_alloc&) {}
    return false;
}

IwBSplineCurve* IwBSplineCurveAccess::NewEmpty(IwContext& context) {
    // The curve lies in `context` but holds no points or knots yet; SetFromOcct or SetData has to
    // fill it before it can be evaluated.
    return new (context) IwBSplineCurve(static_cast<IwContext*>(nullptr));
}

IwBSplineCurve* IwBSplineCurveAccess::NewFromOcct(IwContext& context, const Handle(Geom_BSplineCurve) & occt) {
    IwBSplineCurve* curve = NewEmpty(context);
    if (!SetFromOcct(*curve, occt)) {
        delete curve;
        return nullptr;
    }
    return curve;
}

// ---------------------------------------------------------------------------
// Construction

IwBSplineCurve::IwBSplineCurve(IwContext* context) : IwCurve(context) {}

// Takes the last indices of the two arrays, not their lengths: a cubic with 4 points passes 3 and
// 7. A constructor cannot report a failure, so refused input leaves the curve without data, and
// the other methods then answer with an error or an empty interval.
IwBSplineCurve::IwBSplineCurve(ULONG dimension, ULONG lastControlPointIndex, ULONG lastKnotIndex, short degree,
                               const IwControlPoint* controlPoints, const double* knots, IwContext* context)
    : IwCurve(context) {
    if (controlPoints == nullptr || knots == nullptr) return;
    // The size is limited before the arrays are read and copied below.
    if (lastControlPointIndex < 1 || lastControlPointIndex >= kit::kMaxControlPoints) return;
    // Knots = points + degree + 1, written in last indices: 3 + 3 + 1 = 7 for the cubic above. A
    // negative degree counts as 0 here, so that it does not wrap around as an unsigned number;
    // SetData refuses it afterwards.
    if (lastKnotIndex != lastControlPointIndex + static_cast<ULONG>(std::max<short>(degree, 0)) + 1) return;
    std::vector<IwControlPoint> points(controlPoints, controlPoints + lastControlPointIndex + 1);
    std::vector<double> flat(knots, knots + lastKnotIndex + 1);
    SetData(dimension, degree, std::move(points), std::move(flat));
}

IwBSplineCurve::IwBSplineCurve(const IwBSplineCurve& other)
    : IwCurve(other),
      m_valid(other.m_valid),
      m_rational(other.m_rational),
      m_dimension(other.m_dimension),
      m_degree(other.m_degree),
      m_controlPoints(other.m_controlPoints),
      m_knots(other.m_knots) {
    // Each curve needs a holder of its own: SetData and SetFromOcct assign a new handle inside the
    // holder, which would change both curves if they shared one.
    if (other.m_occt) m_occt.reset(new IwBSplineCurveOcct(*other.m_occt));
}

IwBSplineCurve::~IwBSplineCurve() = default;

// The gate for raw kit data, used by the constructor, Transform and ReverseParameterization. It
// takes its arguments by value, so it can normalise them freely, and false means that the curve is
// still what it was before the call.
bool IwBSplineCurve::SetData(ULONG dimension, int degree, std::vector<IwControlPoint> controlPoints,
                             std::vector<double> knots) {
    if (dimension != 2 && dimension != 3) return false;
    if (degree < 1 || degree > kit::kMaxDegree) return false;
    const size_t n = controlPoints.size();
    if (n < 2 || knots.size() != n + static_cast<size_t>(degree) + 1) return false;
    bool rational = false;
    for (IwControlPoint& cp : controlPoints) {
        // Clearing z comes before the finiteness test, so a 2D caller may leave z unset.
        if (dimension == 2) cp.z = 0.0;
        if (!IsFinite(cp.x) || !IsFinite(cp.y) || !IsFinite(cp.z)) return false;
        if (cp.HasWeight()) {
            // Written as a negated comparison so that it refuses zero, negative and tiny weights
            // alike; positions are later divided by the weight.
            if (!IsFinite(cp.w) || !(cp.w > kit::kMinWeight)) return false;
            rational = true;
        }
    }
    for (size_t i = 0; i < knots.size(); ++i) {
        if (!IsFinite(knots[i])) return false;
        if (i > 0 && knots[i] < knots[i - 1]) return false;
    }
    // The usable parameter range runs from knots[degree] to knots[n] and must be longer than the
    // tolerance, or its ends would merge into one knot. For a cubic with 4 points it is knots[3]
    // to knots[4].
    if (!(knots[n] - knots[static_cast<size_t>(degree)] > KnotTolerance(knots))) return false;
    // One layout per curve: every point weighted on a rational curve, none on a
    // polynomial one.
    for (IwControlPoint& cp : controlPoints) {
        // With weight 1 the stored product equals the position, so x, y and z need no change.
        if (rational && !cp.HasWeight()) cp.w = 1.0;
        if (!rational) cp.w = IwControlPoint::kNoWeight;
    }
    Handle(Geom_BSplineCurve) occt = BuildOcct(degree, rational, controlPoints, knots);
    if (occt.IsNull()) return false;
    // Only now, with everything checked, does the curve change.
    m_dimension = dimension;
    m_degree = degree;
    m_rational = rational;
    m_controlPoints = std::move(controlPoints);
    m_knots = std::move(knots);
    if (!m_occt) m_occt.reset(new IwBSplineCurveOcct);
    m_occt->curve = occt;
    m_valid = true;
    return true;
}

// ---------------------------------------------------------------------------
// Queries of the data

IwStatus IwBSplineCurve::Copy(IwContext& context, IwCurve*& copy) const {
    // `copy` is assigned only on success, and the caller owns the new curve.
    if (!m_valid) return IW_ERR_BAD_ARGUMENT;
    try {
        copy = new (context) IwBSplineCurve(*this);
    } catch (const std::bad_alloc&) {
        return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

bool IwBSplineCurve::IsKindOf(IwTypeId type) const { return type == IwBSplineCurve_TYPE || IwCurve::IsKindOf(type); }

// The range in which degree + 1 basis functions cover every parameter. A clamped curve has its end
// knots there; a cubic with 4 points and the unclamped knots 0, 1, ... 7 is defined on [3, 4]
// only. A curve without data answers [0, 0].
IwExtent1d IwBSplineCurve::GetNaturalInterval() const {
    if (!m_valid) return IwExtent1d(0.0, 0.0);
    const size_t n = m_controlPoints.size();
    return IwExtent1d(m_knots[static_cast<size_t>(m_degree)], m_knots[n]);
}

bool IwBSplineCurve::CheckInterval(const IwExtent1d& interval, IwExtent1d& clamped) const {
    if (!m_valid) return false;
    const IwExtent1d natural = GetNaturalInterval();
    // Parameters that rounding has pushed slightly past an end are accepted and pulled back; the
    // allowance is relative to the interval's length.
    const double slack = kit::kRelativeParameterSlack * natural.GetLength();
    double a = interval.GetMin();
    double b = interval.GetMax();
    if (!IsFinite(a) || !IsFinite(b) || a > b) return false;
    if (a < natural.GetMin() - slack || b > natural.GetMax() + slack) return false;
    a = std::max(a, natural.GetMin());
    b = std::min(b, natural.GetMax());
    // An interval lying wholly in the slack past the upper end comes out of the clamping with a
    // above b; it collapses to the end point.
    if (a > b) a = b;
    clamped.SetMinMax(a, b);
    return true;
}

// `results` needs room for numDerivatives + 1 vectors: the point, then the derivatives in rising
// order. With checkInterval false a parameter outside the natural interval is not refused, and the
// first or last span's polynomial is continued there.
IwStatus IwBSplineCurve::Evaluate(double t, ULONG numDerivatives, bool fromLeft, IwVector3d* results,
                                  bool checkInterval) const {
    if (!m_valid || results == nullptr || !IsFinite(t)) return IW_ERR_BAD_ARGUMENT;
    const IwExtent1d natural = GetNaturalInterval();
    if (checkInterval) {
        const double slack = kit::kRelativeParameterSlack * natural.GetLength();
        if (t < natural.GetMin() - slack || t > natural.GetMax() + slack) return IW_ERR_BAD_ARGUMENT;
        t = std::min(std::max(t, natural.GetMin()), natural.GetMax());
    }
    try {
        const Handle(Geom_BSplineCurve)& c = m_occt->curve;
        const int first = c->FirstUKnotIndex();
        const int last = c->LastUKnotIndex();
        int i1 = 0;
        int i2 = 0;
        c->LocateU(t, KnotTolerance(m_knots), i1, i2);
        int from = i1;
        int to = i2;
        if (i1 == i2) {  // on a knot: pick the span on the requested side
            // The side matters where derivatives jump. With knots 0, 1, 2 at indices 1, 2, 3, t =
            // 1 uses span 1-2 from the left and span 2-3 otherwise. The first knot has no span
            // before it and the last none after it, so there the request is overridden.
            if ((fromLeft && i1 > first) || i1 >= last) {
                from = i1 - 1;
                to = i1;
            } else {
                from = i1;
                to = i1 + 1;
            }
        }
        // Outside the natural interval the end spans are extended.
        if (from < first) {
            from = first;
            to = first + 1;
        }
        if (to > last) {
            to = last;
            from = last - 1;
        }
        gp_Pnt p;
        gp_Vec d1, d2, d3;
        switch (numDerivatives) {
            case 0:
                c->LocalD0(t, from, to, p);
                break;
            case 1:
                c->LocalD1(t, from, to, p, d1);
                break;
            case 2:
                c->LocalD2(t, from, to, p, d1, d2);
                break;
            // Also serves requests above 3; the loop below adds the higher derivatives one at a
            // time.
            default:
                c->LocalD3(t, from, to, p, d1, d2, d3);
                break;
        }
        results[0] = IwVectorFromOcct(p);
        if (numDerivatives >= 1) results[1] = IwVectorFromOcct(d1);
        if (numDerivatives >= 2) results[2] = IwVectorFromOcct(d2);
        if (numDerivatives >= 3) results[3] = IwVectorFromOcct(d3);
        for (ULONG k = 4; k <= numDerivatives; ++k) {
            // A polynomial of degree p has no derivatives beyond the p-th. A rational curve is a
            // quotient whose derivatives do not end there, so it goes on to LocalDN.
            if (k > static_cast<ULONG>(m_degree) && !m_rational) {
                results[k] = IwVector3d(0.0, 0.0, 0.0);
                continue;
            }
            const gp_Vec dk = c->LocalDN(t, from, to, static_cast<int>(k));
            results[k] = IwVectorFromOcct(dk);
        }
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
}

IwStatus IwBSplineCurve::GetEnds(IwVector3d& start, IwVector3d& end, double* startParameter,
                                 double* endParameter) const {
    if (!m_valid) return IW_ERR_BAD_ARGUMENT;
    const IwExtent1d natural = GetNaturalInterval();
    const size_t n = m_controlPoints.size();
    const size_t p = static_cast<size_t>(m_degree);
    // A clamped end is its control point exactly; evaluation would round.
    auto point = [](const IwControlPoint& cp) {
        const double w = cp.Weight();
        return IwVector3d(cp.x / w, cp.y / w, cp.z / w);
    };
    IwVector3d s;
    IwVector3d e;
    // The first degree + 1 knots being equal means that the curve starts in its first control
    // point; the test at the other end looks at the last degree + 1 knots. The ends are judged
    // separately, since a curve may be clamped at one only.
    if (m_knots[0] == m_knots[p]) {
        s = point(m_controlPoints.front());
    } else {
        const IwStatus status = EvaluatePoint(natural.GetMin(), s);
        if (status != IW_SUCCESS) return status;
    }
    if (m_knots[n] == m_knots[n + p]) {
        e = point(m_controlPoints.back());
    } else {
        const IwStatus status = EvaluatePoint(natural.GetMax(), e);
        if (status != IW_SUCCESS) return status;
    }
    // Outputs are written only when both ends are known, so a failed evaluation leaves the
    // caller's values alone.
    start = s;
    end = e;
    if (startParameter != nullptr) *startParameter = natural.GetMin();
    if (endParameter != nullptr) *endParameter = natural.GetMax();
    return IW_SUCCESS;
}

// Lists the interval's ends and the distinct knots between them. An end that is not a knot has
// multiplicity 0: a cubic with knots 0 (four times), 1 and 2 (four times) gives 0.5, 1, 2 with 0,
// 1, 4 on the interval [0.5, 2].
IwStatus IwBSplineCurve::GetKnots(IwTA<double>& knots, IwTA<ULONG>* multiplicities, const IwExtent1d* interval) const {
    IwExtent1d range;
    if (!CheckInterval(interval != nullptr ? *interval : GetNaturalInterval(), range)) return IW_ERR_BAD_ARGUMENT;
    std::vector<double> distinct;
    std::vector<int> mults;
    const double tolerance = KnotTolerance(m_knots);
    CompressKnots(m_knots, tolerance, distinct, mults);
    auto multiplicityOf = [&](double value) -> ULONG {
        for (size_t i = 0; i < distinct.size(); ++i)
            if (std::fabs(distinct[i] - value) <= tolerance) return static_cast<ULONG>(mults[i]);
        return 0;
    };
    IwTA<double> values;
    IwTA<ULONG> counts;
    values.Add(range.GetMin());
    counts.Add(multiplicityOf(range.GetMin()));
    for (size_t i = 0; i < distinct.size(); ++i) {
        // The margin keeps a knot that coincides with an end from being listed twice.
        if (distinct[i] > range.GetMin() + tolerance && distinct[i] < range.GetMax() - tolerance) {
            values.Add(distinct[i]);
            counts.Add(static_cast<ULONG>(mults[i]));
        }
    }
    // An interval of no length gives a single value.
    if (range.GetMax() > range.GetMin()) {
        values.Add(range.GetMax());
        counts.Add(multiplicityOf(range.GetMax()));
    }
    knots = values;
    if (multiplicities != nullptr) *multiplicities = counts;
    return IW_SUCCESS;
}

// ---------------------------------------------------------------------------
// Operations that change the curve

IwStatus IwBSplineCurve::InsertKnots(ULONG knotsPerSpan, const IwExtent1d* interval) {
    // Refines the curve without changing its shape or parameters: every non-empty span inside the
    // interval is divided evenly by up to knotsPerSpan new single knots. Zero knots or an interval
    // of no length is a success that does nothing.
    IwExtent1d range;
    if (!CheckInterval(interval != nullptr ? *interval : GetNaturalInterval(), range)) return IW_ERR_BAD_ARGUMENT;
    if (knotsPerSpan == 0 || range.GetLength() <= 0.0) return IW_SUCCESS;
    try {
        const Handle(Geom_BSplineCurve)& c = m_occt->curve;
        if (knotsPerSpan > kit::kMaxControlPoints) return IW_ERR_BAD_ARGUMENT;
        // Open CASCADE's knot insertion with a parametric tolerance of 0 raises the
        // multiplicity of a value that equals a knot, and its arrays are sized for
        // the values it is given: a span too short for distinct new values (a few
        // ulps long) would pile them onto one knot beyond the degree. Only values
        // strictly inside their span and apart from its ends and from each other by
        // more than the kit's knot tolerance are inserted; a span too short for them
        // is left as it is.
        const double apart = KnotTolerance(m_knots);
        std::vector<double> values;
        for (int i = c->FirstUKnotIndex(); i < c->LastUKnotIndex(); ++i) {
            const double a = std::max(c->Knot(i), range.GetMin());
            const double b = std::min(c->Knot(i + 1), range.GetMax());
            if (!(b > a)) continue;
            double previous = a;
            for (ULONG j = 1; j <= knotsPerSpan; ++j) {
                // Three knots in the span [0, 1] fall at 0.25, 0.5 and 0.75. `previous` moves on
                // only when a value is taken, so a skipped value does not count as a neighbour.
                const double t = a + (b - a) * static_cast<double>(j) / static_cast<double>(knotsPerSpan + 1);
                if (!(t - previous > apart) || !(b - t > apart)) continue;
                values.push_back(t);
                previous = t;
            }
            // Tested after each span, so a large request stops before the list has grown over all
            // spans.
            if (values.size() + m_knots.size() > kit::kMaxControlPoints) return IW_ERR_BAD_ARGUMENT;
        }
        if (values.empty()) return IW_SUCCESS;
        TColStd_Array1OfReal k(1, static_cast<int>(values.size()));
        TColStd_Array1OfInteger m(1, static_cast<int>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) {
            k(static_cast<int>(i + 1)) = values[i];
            m(static_cast<int>(i + 1)) = 1;
        }
        // The insertion runs on a copy, so a refusal by Open CASCADE leaves this curve as it was.
        Handle(Geom_BSplineCurve) refined = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
        refined->InsertKnots(k, m, 0.0, false);
        // SetFromOcct judges the dimension by the z values alone; the shape is the same, so the
        // old dimension is put back.
        const ULONG dimension = m_dimension;
        if (!IwBSplineCurveAccess::SetFromOcct(*this, refined)) return IW_ERR_GENERIC;
        m_dimension = dimension;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
}

IwStatus IwBSplineCurve::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    // Scales about the local origin first, then applies the placement. Moving the control points
    // this way moves the whole curve, so knots and weights stay as they are. All points are
    // computed in a copy, and SetData replaces the curve only at the end.
    if (!m_valid) return IW_ERR_BAD_ARGUMENT;
    IwVector3d s(1.0, 1.0, 1.0);
    if (scale != nullptr) {
        s = *scale;
        for (int i = 0; i < 3; ++i)
            if (!IsFinite(s[i]) || s[i] == 0.0) return IW_ERR_BAD_ARGUMENT;
    }
    std::vector<IwControlPoint> points = m_controlPoints;
    bool planar = true;
    for (IwControlPoint& cp : points) {
        const double w = cp.Weight();
        // The weight is divided out before the move, because the translation must act on the
        // position: x = 2 with weight 2 is position 1; moved by 5 it is 6 and is stored as 12.
        const IwVector3d local(s.x() * cp.x / w, s.y() * cp.y / w, s.z() * cp.z / w);
        IwVector3d world;
        placement.TransformPoint(local, world);
        if (!IsFinite(world.x()) || !IsFinite(world.y()) || !IsFinite(world.z())) return IW_ERR_BAD_ARGUMENT;
        if (world.z() != 0.0) planar = false;
        if (cp.HasWeight()) {
            cp.x = world.x() * w;
            cp.y = world.y() * w;
            cp.z = world.z() * w;
        } else {
            cp.x = world.x();
            cp.y = world.y();
            cp.z = world.z();
        }
    }
    const std::vector<double> knots = m_knots;
    // A 2D curve that leaves the plane z = 0 becomes 3D, otherwise SetData would flatten it back.
    // A 3D curve stays 3D even when it lands in the plane.
    const ULONG dimension = (m_dimension == 2 && planar) ? 2 : 3;
    if (!SetData(dimension, m_degree, std::move(points), knots)) return IW_ERR_GENERIC;
    return IW_SUCCESS;
}

IwStatus IwBSplineCurve::ReverseParameterization(const IwExtent1d& interval, IwExtent1d& newInterval) {
    // `interval` need not be the curve's own: reversing a curve on [0, 1] with [2, 3] maps t to 5
    // - t and puts it on [4, 5], which `newInterval` reports.
    if (!m_valid) return IW_ERR_BAD_ARGUMENT;
    const double a = interval.GetMin();
    const double b = interval.GetMax();
    if (!IsFinite(a) || !IsFinite(b) || a > b) return IW_ERR_BAD_ARGUMENT;
    // t -> a + b - t: knots mirrored and reversed, control points reversed.
    std::vector<double> knots(m_knots.size());
    // Knots 0, 0, 1, 3, 3 reversed on [0, 3] become 0, 0, 2, 3, 3. Reading them from the back
    // keeps them in ascending order.
    for (size_t i = 0; i < knots.size(); ++i) knots[i] = a + b - m_knots[m_knots.size() - 1 - i];
    std::vector<IwControlPoint> points(m_controlPoints.rbegin(), m_controlPoints.rend());
    const IwExtent1d natural = GetNaturalInterval();
    if (natural.GetMin() == a && natural.GetMax() == b) {
        // Mirroring rounds; the natural interval's ends stay exactly where they were
        // and the knots stay in order around them.
        const size_t p = static_cast<size_t>(m_degree);
        const size_t n = points.size();
        for (size_t i = 0; i < knots.size(); ++i) {
            if (i < p)
                knots[i] = std::min(knots[i], a);
            else if (i > n)
                knots[i] = std::max(knots[i], b);
            else
                knots[i] = std::min(std::max(knots[i], a), b);
        }
        // Callers may compare the interval's ends exactly, so they are set rather than computed.
        knots[p] = a;
        knots[n] = b;
    }
    if (!SetData(m_dimension, m_degree, std::move(points), std::move(knots))) return IW_ERR_GENERIC;
    newInterval = GetNaturalInterval();
    return IW_SUCCESS;
}

// Answers the stored knot when the parameter is within the tolerance of one. A NaN matches none
// and comes back unchanged, for SplitData to refuse.
double IwBSplineCurve::SplitParameter(double parameter) const {
    const double tolerance = KnotTolerance(m_knots);
    for (const double k : m_knots)
        if (std::fabs(k - parameter) <= tolerance) return k;
    return parameter;
}

// Cuts the curve in two: this one keeps the part before the parameter and `after` receives the
// rest. The parameters are not shifted: [0, 2] split at 0.5 gives [0, 0.5] and [0.5, 2].
IwStatus IwBSplineCurve::SplitData(double requested, IwBSplineCurve& after) {
    // Split a hair away from a knot, the part on that side would hold a span far
    // below the knot tolerance: rebuilding it (a move, a reversal) would merge that
    // span's knots into the end's and fail. A split at the knot itself is exact.
    const double parameter = SplitParameter(requested);
    const IwExtent1d natural = GetNaturalInterval();
    const double slack = kit::kRelativeParameterSlack * natural.GetLength();
    // A split at or next to an end would leave one part without length.
    if (!IsFinite(parameter) || parameter <= natural.GetMin() + slack || parameter >= natural.GetMax() - slack)
        return IW_ERR_BAD_ARGUMENT;
    try {
        // Segment trims in place, so each part starts from its own copy of the whole curve.
        Handle(Geom_BSplineCurve) before = Handle(Geom_BSplineCurve)::DownCast(m_occt->curve->Copy());
        Handle(Geom_BSplineCurve) rest = Handle(Geom_BSplineCurve)::DownCast(m_occt->curve->Copy());
        before->Segment(natural.GetMin(), parameter, 0.0);
        rest->Segment(parameter, natural.GetMax(), 0.0);
        const ULONG dimension = m_dimension;
        // `after` is filled first: if that fails, this curve still has all of its data.
        if (!IwBSplineCurveAccess::SetFromOcct(after, rest)) return IW_ERR_GENERIC;
        if (!IwBSplineCurveAccess::SetFromOcct(*this, before)) return IW_ERR_GENERIC;
        m_dimension = dimension;
        after.m_dimension = dimension;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
}

// The new curve starts as a full copy, so it also takes what the base class copies, and SplitData
// then replaces its geometry. On failure the copy is freed and `after` is not assigned; on success
// it belongs to the caller.
IwStatus IwBSplineCurve::CreateBySplitCurve(IwContext& context, double parameter, IwCurve*& after) {
    if (!m_valid) return IW_ERR_BAD_ARGUMENT;
    IwCurve* copy = nullptr;
    IwStatus status = Copy(context, copy);
    if (status != IW_SUCCESS) return status;
    // Copy makes a curve of this curve's own class, so the cast is sound.
    status = SplitData(parameter, *static_cast<IwBSplineCurve*>(copy));
    if (status != IW_SUCCESS) {
        delete copy;
        return status;
    }
    after = copy;
    return IW_SUCCESS;
}

// The result is exact, not fitted: the curve is trimmed to the range of the parameters and given a
// knot at each inner one. The error is therefore 0 for any tolerance, which is only checked for
// being a usable number.
IwStatus IwBSplineCurve::ApproximateCurve(IwContext& context, const IwTA<double>& parameters, double tolerance,
                                          double& maxError, IwBSplineCurve*& result) const {
    if (!m_valid || parameters.GetSize() < 2 || !IsFinite(tolerance) || tolerance < 0.0) return IW_ERR_BAD_ARGUMENT;
    const ULONG count = parameters.GetSize();
    for (ULONG i = 0; i < count; ++i) {
        if (!IsFinite(parameters[i])) return IW_ERR_BAD_ARGUMENT;
        // Strictly ascending parameters are required, so no two of them ask for the same knot.
        if (i > 0 && !(parameters[i] > parameters[i - 1])) return IW_ERR_BAD_ARGUMENT;
    }
    IwExtent1d range;
    if (!CheckInterval(IwExtent1d(parameters[0], parameters[count - 1]), range)) return IW_ERR_BAD_ARGUMENT;
    try {
        Handle(Geom_BSplineCurve) image = Handle(Geom_BSplineCurve)::DownCast(m_occt->curve->Copy());
        const IwExtent1d natural = GetNaturalInterval();
        if (range.GetMin() != natural.GetMin() || range.GetMax() != natural.GetMax())
            image->Segment(range.GetMin(), range.GetMax(), 0.0);
        // The first and last parameters are already the ends of the trimmed curve. Multiplicity 1
        // without adding means that a parameter on an existing knot does not raise it, so
        // smoothness there is kept.
        for (ULONG i = 1; i + 1 < count; ++i) image->InsertKnot(parameters[i], 1, KnotTolerance(m_knots), false);
        IwBSplineCurve* curve = IwBSplineCurveAccess::NewFromOcct(context, image);
        if (curve == nullptr) return IW_ERR_GENERIC;
        curve->m_dimension = m_dimension;
        result = curve;
        maxError = 0.0;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
}

// ---------------------------------------------------------------------------
// IwCurve helpers that need no geometry of their own

IwStatus IwCurve::EvaluatePoint(double t, IwVector3d& point) const { return Evaluate(t, 0, false, &point); }

// For callers that do not need the ends: the longer overload does the test, and the two points it
// reports are dropped.
bool IwCurve::IsLine(ULONG samplesPerSpan, double tolerance) const {
    IwVector3d start;
    IwVector3d end;
    return IsLine(samplesPerSpan, tolerance, start, end);
}
