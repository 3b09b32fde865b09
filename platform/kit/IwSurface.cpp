/*
 * Evaluates points, normals, planarity and area of an Open CASCADE surface kept with its parameter
 * domain. The holder m_occt must exist, but the surface handle in it may be null, and the
 * evaluating methods check for that first. Kernel exceptions become an error status, or false from
 * IsPlanar. IsPlanar uses EvaluateNormal at the middle of the domain to choose the direction of
 * the normal it returns.
 */
#include "IwSurface.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>

#include "KitTopologyTolerances.h"
#include "OcctTopologyData.h"
#include "OcctVectorBridge.h"

namespace {

// The span of knots [k1, k2] (1-based, without repetition) to evaluate `t` in, with
// `fromLeft` choosing the span below a knot that `t` sits on.
void SpanOf(const TColStd_Array1OfReal& knots, double t, bool fromLeft, int& k1, int& k2) {
    const int first = knots.Lower();
    const int last = knots.Upper();
    // The tolerance follows the knot range, so a parameter that rounding has moved slightly off a
    // knot still counts as on it.
    const double tolerance = kit::kRelativeKnotParameterTolerance * (knots(last) - knots(first));
    // With knots 0, 1, 2 and t = 1 the search stops at index 2, the span from 1 to 2; `fromLeft`
    // steps back to the span from 0 to 1. A parameter beyond either end uses the end span.
    k1 = first;
    while (k1 + 1 < last && knots(k1 + 1) <= t + tolerance) ++k1;
    // Now knots(k1) <= t < knots(k1 + 1) (or t at the last knot).
    if (fromLeft && k1 > first && std::abs(t - knots(k1)) <= tolerance) --k1;
    if (k1 >= last) k1 = last - 1;
    k2 = k1 + 1;
}

}  // namespace

IwSurface::IwSurface(std::unique_ptr<IwSurfaceOcct> occt, const IwExtent2d& domain, IwContext* context)
    : IwAObject(context), m_occt(std::move(occt)), m_domain(domain) {}

// A unique_ptr cannot be copied, so the new surface gets a holder of its own, made from the
// other's.
IwSurface::IwSurface(const IwSurface& other)
    : IwAObject(other), m_occt(std::make_unique<IwSurfaceOcct>(*other.m_occt)), m_domain(other.m_domain) {}

IwSurface::~IwSurface() = default;

IwExtent2d IwSurface::GetNaturalUVDomain() const { return m_domain; }

// Only x and y of `uv` are read, as u and v. They are not checked against the domain, and `point`
// is written only on success.
IwStatus IwSurface::EvaluatePoint(const IwVector3d& uv, IwVector3d& point) const {
    if (!std::isfinite(uv.x()) || !std::isfinite(uv.y())) return IW_ERR_BAD_ARGUMENT;
    if (m_occt->surface.IsNull()) return IW_ERR_GENERIC;
    try {
        const gp_Pnt p = m_occt->surface->Value(uv.x(), uv.y());
        point = IwVectorFromOcct(p);
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
    return IW_SUCCESS;
}

// Where a spline has a crease along a knot, the normal differs from side to side, and the
// `fromLeft` flags choose the span whose derivatives are used. They have no effect on other
// surfaces. On failure `normal` is the zero vector.
IwStatus IwSurface::EvaluateNormal(const IwVector3d& uv, int fromLeftU, int fromLeftV, IwVector3d& normal) const {
    normal.Set(0.0, 0.0, 0.0);
    if (!std::isfinite(uv.x()) || !std::isfinite(uv.y())) return IW_ERR_BAD_ARGUMENT;
    if (m_occt->surface.IsNull()) return IW_ERR_GENERIC;
    try {
        Handle(Geom_Surface) surface = m_occt->surface;
        // A trimmed spline is evaluated on its basis, which keeps the knots.
        if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) surface = trimmed->BasisSurface();
        gp_Pnt p;
        gp_Vec du;
        gp_Vec dv;
        if (auto spline = Handle(Geom_BSplineSurface)::DownCast(surface)) {
            int u1 = 0, u2 = 0, v1 = 0, v2 = 0;
            SpanOf(spline->UKnots(), uv.x(), fromLeftU != 0, u1, u2);
            SpanOf(spline->VKnots(), uv.y(), fromLeftV != 0, v1, v2);
            spline->LocalD1(uv.x(), uv.y(), u1, u2, v1, v2, p, du, dv);
        } else {
            surface->D1(uv.x(), uv.y(), p, du, dv);
        }
        const gp_Vec n = du.Crossed(dv);
        const double longer = std::max(du.Magnitude(), dv.Magnitude());
        const double scale = longer * longer;
        // The cross product is measured against the square of the longer derivative, which makes
        // the test independent of model size. Perpendicular derivatives of lengths 2 and 1 give 2
        // / 4 = 0.5; parallel ones, or a vanishing one as at a pole, give 0 and have no usable
        // normal.
        if (!(scale > 0.0) || !(n.Magnitude() > kit::kDegenerateNormalSine * scale)) return IW_ERR_GENERIC;
        const gp_Vec unit = n / n.Magnitude();
        normal = IwVectorFromOcct(unit);
    } catch (const Standard_Failure&) {
        normal.Set(0.0, 0.0, 0.0);
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        normal.Set(0.0, 0.0, 0.0);
        return IW_ERR_GENERIC;
    }
    return IW_SUCCESS;
}

bool IwSurface::IsPlanar(double tolerance, IwVector3d* point, IwVector3d* normal) const {
    // The negated comparison refuses a NaN tolerance along with negative ones.
    if (!(tolerance >= 0.0) || m_occt->surface.IsNull()) return false;
    try {
        GeomLib_IsPlanarSurface test(m_occt->surface, tolerance);
        if (!test.IsPlanar()) return false;
        const gp_Pln plane = test.Plan();
        gp_Dir axis = plane.Axis().Direction();
        // The fitted plane's axis may point either way: turn it to the surface's own
        // normal where that is defined.
        IwVector3d own;
        if (EvaluateNormal(m_domain.GetMid(), 0, 0, own) == IW_SUCCESS &&
            own.x() * axis.X() + own.y() * axis.Y() + own.z() * axis.Z() < 0.0)
            axis.Reverse();
        // Both outputs are optional and are written only when the surface has passed the planarity
        // test.
        if (point != nullptr) *point = IwVectorFromOcct(plane.Location());
        if (normal != nullptr) *normal = IwVectorFromOcct(axis);
    } catch (const Standard_Failure&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

IwStatus IwSurface::Area(const IwExtent2d& domain, double tolerance, double& area) const {
    area = 0.0;
    const double u0 = domain.GetU().GetMin(), u1 = domain.GetU().GetMax();
    const double v0 = domain.GetV().GetMin(), v1 = domain.GetV().GetMax();
    if (!std::isfinite(u0) || !std::isfinite(u1) || !std::isfinite(v0) || !std::isfinite(v1) || u0 > u1 || v0 > v1 ||
        !(tolerance > 0.0))
        return IW_ERR_BAD_ARGUMENT;
    if (m_occt->surface.IsNull()) return IW_ERR_GENERIC;
    // A domain without width, such as u from 2 to 2, is valid and has area 0, so no patch is built
    // for it.
    if (u0 == u1 || v0 == v1) return IW_SUCCESS;
    try {
        BRepBuilderAPI_MakeFace patch(m_occt->surface, u0, u1, v0, v1, Precision::Confusion());
        if (!patch.IsDone()) return IW_ERR_GENERIC;
        GProp_GProps properties;
        // The tolerance is the relative error allowed in the integration, not a length. With no
        // density applied, the mass of the surface properties is the area.
        BRepGProp::SurfaceProperties(patch.Face(), properties, tolerance);
        area = properties.Mass();
    } catch (const Standard_Failure&) {
        area = 0.0;
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        area = 0.0;
        return IW_ERR_GENERIC;
    }
    return std::isfinite(area) ? IW_SUCCESS : IW_ERR_GENERIC;
}
