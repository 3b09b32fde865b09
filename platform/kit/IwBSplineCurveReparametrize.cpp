// IwBSplineCurve: the operations that change a curve's parametrisation but not its
// shape (linear knot scaling, arc-length reparametrisation).
#include <Approx_CurvilinearParameter.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <algorithm>
#include <cmath>
#include <new>

#include "IwBSplineCurve.h"
#include "IwBSplineCurveAccess.h"
#include "KitTolerances.h"
#include "OcctVectorBridge.h"

IwStatus IwBSplineCurve::ScaleKnotVector(double newMin, double newMax) {
    if (!m_valid || IsKindOf(IwCircle_TYPE)) return IW_ERR_BAD_ARGUMENT;
    if (!std::isfinite(newMin) || !std::isfinite(newMax) || !(newMax > newMin)) return IW_ERR_BAD_ARGUMENT;
    const IwExtent1d natural = GetNaturalInterval();
    const double a = natural.GetMin();
    const double b = natural.GetMax();
    const double scale = (newMax - newMin) / (b - a);
    if (!std::isfinite(scale) || !(scale > 0.0)) return IW_ERR_BAD_ARGUMENT;
    std::vector<double> knots(m_knots.size());
    for (size_t i = 0; i < knots.size(); ++i) knots[i] = newMin + (m_knots[i] - a) * scale;
    const size_t p = static_cast<size_t>(m_degree);
    const size_t n = m_controlPoints.size();
    // The new natural interval exactly as asked, the knots in order around it.
    for (size_t i = 0; i < knots.size(); ++i) {
        if (i < p)
            knots[i] = std::min(knots[i], newMin);
        else if (i > n)
            knots[i] = std::max(knots[i], newMax);
        else
            knots[i] = std::min(std::max(knots[i], newMin), newMax);
    }
    knots[p] = newMin;
    knots[n] = newMax;
    if (!SetData(m_dimension, m_degree, m_controlPoints, std::move(knots))) return IW_ERR_GENERIC;
    return IW_SUCCESS;
}

IwStatus IwBSplineCurve::ReparametrizeWithArcLength() {
    if (!m_valid || IsKindOf(IwCircle_TYPE)) return IW_ERR_BAD_ARGUMENT;
    const size_t n = m_controlPoints.size();

    if (m_degree == 1 && !m_rational) {
        // A degree-1 curve runs straight from control point i (at knot i + 1) to
        // control point i + 1: its arc length at the knots is the running length of
        // the control polygon, and it is linear in between.
        std::vector<double> knots(m_knots.size());
        knots[1] = 0.0;
        for (size_t i = 1; i < n; ++i) {
            const IwControlPoint& c0 = m_controlPoints[i - 1];
            const IwControlPoint& c1 = m_controlPoints[i];
            const double step = IwVector3d(c1.x - c0.x, c1.y - c0.y, c1.z - c0.z).Length();
            // A span of no length would become a repeated knot: no arc-length form.
            if (!(step > 0.0)) return IW_ERR_GENERIC;
            knots[i + 1] = knots[i] + step;
        }
        // The extensions beyond the natural interval keep unit speed.
        auto speed = [&](size_t span) {  // span i runs over [m_knots[i + 1], m_knots[i + 2]]
            return (knots[span + 2] - knots[span + 1]) / (m_knots[span + 2] - m_knots[span + 1]);
        };
        knots[0] = knots[1] - (m_knots[1] - m_knots[0]) * speed(0);
        knots[n + 1] = knots[n] + (m_knots[n + 1] - m_knots[n]) * speed(n - 2);
        if (!SetData(m_dimension, m_degree, m_controlPoints, std::move(knots))) return IW_ERR_GENERIC;
        return IW_SUCCESS;
    }

    try {
        const Handle(Geom_BSplineCurve) curve = m_occt->curve;
        const IwExtent1d natural = GetNaturalInterval();
        Handle(GeomAdaptor_Curve) adaptor = new GeomAdaptor_Curve(curve, natural.GetMin(), natural.GetMax());
        const double length = GCPnts_AbscissaPoint::Length(*adaptor, kit::kArcLengthTolerance);
        if (!std::isfinite(length) || !(length > kit::kMinLineLength)) return IW_ERR_GENERIC;
        // The arc-length form keeps the curve's own continuity (a kink stays a kink)
        // up to C2.
        GeomAbs_Shape order = curve->Continuity();
        if (order > GeomAbs_C2) order = GeomAbs_C2;
        Approx_CurvilinearParameter approx(adaptor, kit::kArcLengthTolerance, order, kit::kApproxMaxDegree,
                                           kit::kApproxMaxSegments);
        if (!approx.IsDone() || !approx.HasResult()) return IW_ERR_GENERIC;
        if (!(approx.MaxError3d() <= kit::kArcLengthTolerance)) return IW_ERR_GENERIC;
        Handle(Geom_BSplineCurve) result = Handle(Geom_BSplineCurve)::DownCast(approx.Curve3d()->Copy());
        if (result.IsNull()) return IW_ERR_GENERIC;
        // Open CASCADE answers over [0, 1] (normalised arc length).
        TColStd_Array1OfReal knots(1, result->NbKnots());
        result->Knots(knots);
        const double a = result->FirstParameter();
        const double b = result->LastParameter();
        for (int i = knots.Lower(); i <= knots.Upper(); ++i) knots(i) = (knots(i) - a) / (b - a) * length;
        knots(result->FirstUKnotIndex()) = 0.0;
        knots(result->LastUKnotIndex()) = length;
        result->SetKnots(knots);
        // The ends where they were, exactly.
        IwVector3d start;
        IwVector3d end;
        if (GetEnds(start, end) != IW_SUCCESS) return IW_ERR_GENERIC;
        result->SetPole(1, OcctPointFromIw(start));
        result->SetPole(result->NbPoles(), OcctPointFromIw(end));
        const ULONG dimension = m_dimension;
        if (!IwBSplineCurveAccess::SetFromOcct(*this, result)) return IW_ERR_GENERIC;
        m_dimension = dimension;
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::bad_alloc&) {
        return IW_ERR_OUT_OF_MEMORY;
    }
}
