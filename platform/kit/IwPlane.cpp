/*
 * Makes a plane surface from a point and a normal, and projects points to its parameters. The Open
 * CASCADE plane is built twice, for the base class and to read its axes; both must agree, or
 * projected parameters would not match evaluated points. Unusable input gives a surface with a
 * null handle, and the constructor returns before setting m_valid, which projection requires.
 */
#include "IwPlane.h"

#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <algorithm>
#include <cmath>
#include <exception>
#include <gp_Pln.hxx>
#include <memory>

#include "KitTolerances.h"
#include "OcctTopologyData.h"
#include "OcctVectorBridge.h"

namespace {

bool Finite(const IwVector3d& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// The Open CASCADE plane through `origin` with `normal`; null when there is none.
Handle(Geom_Plane) MakePlane(const IwVector3d& origin, const IwVector3d& normal) {
    if (!Finite(origin) || !Finite(normal) || !(normal.Length() > kit::kZeroVectorLength)) return Handle(Geom_Plane)();
    try {
        const gp_Pln plane(OcctPointFromIw(origin), OcctDirectionFromIw(normal));
        return new Geom_Plane(plane);
    } catch (const Standard_Failure&) {
        return Handle(Geom_Plane)();
    } catch (const std::exception&) {
        return Handle(Geom_Plane)();
    }
}

std::unique_ptr<IwSurfaceOcct> PlaneData(const Handle(Geom_Plane) & plane) {
    auto data = std::make_unique<IwSurfaceOcct>();
    data->surface = plane;
    return data;
}

// The plane has no bounds, so its domain is a finite square around the origin, the same one that
// projection clamps to.
IwExtent2d UnboundedDomain() {
    const IwExtent1d range(-kit::kUnboundedPlaneHalfSize, kit::kUnboundedPlaneHalfSize);
    return IwExtent2d(range, range);
}

}  // namespace

IwPlane::IwPlane(const IwVector3d& origin, const IwVector3d& normal, IwContext* context)
    : IwSurface(PlaneData(MakePlane(origin, normal)), UnboundedDomain(), context) {
    // The frame of the parameters: the same (deterministic) plane's own axes.
    const Handle(Geom_Plane) plane = MakePlane(origin, normal);
    if (plane.IsNull()) return;
    const gp_Ax3& position = plane->Position();
    m_origin = IwVectorFromOcct(position.Location());
    m_xAxis = IwVectorFromOcct(position.XDirection());
    m_yAxis = IwVectorFromOcct(position.YDirection());
    m_valid = true;
}

IwStatus IwPlane::ProjectPointToUVDomain(const IwVector3d& point, IwVector3d& uv) const {
    if (!m_valid || !Finite(point)) return IW_ERR_BAD_ARGUMENT;
    const IwVector3d d = point - m_origin;
    const double limit = kit::kUnboundedPlaneHalfSize;
    // Dot products with the unit axes give u and v, and the distance from the plane drops out.
    // With origin (1, 0, 0) and axes along x and y, the point (4, 2, 7) gives (3, 2, 0) before
    // clamping.
    uv.Set(std::min(std::max(d.Dot(m_xAxis), -limit), limit), std::min(std::max(d.Dot(m_yAxis), -limit), limit), 0.0);
    return IW_SUCCESS;
}
