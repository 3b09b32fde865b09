#include "IwSurface.h"

#include <cmath>

#include <Standard_Failure.hxx>

#include "OcctTopologyData.h"

IwSurface::IwSurface(std::unique_ptr<IwSurfaceOcct> occt, const IwExtent2d& domain)
    : m_occt(std::move(occt)), m_domain(domain) {}

IwSurface::IwSurface(const IwSurface& other)
    : IwAObject(other), m_occt(std::make_unique<IwSurfaceOcct>(*other.m_occt)), m_domain(other.m_domain) {}

IwSurface::~IwSurface() = default;

IwExtent2d IwSurface::GetNaturalUVDomain() const { return m_domain; }

IwStatus IwSurface::EvaluatePoint(const IwVector3d& uv, IwVector3d& point) const {
    if (!std::isfinite(uv.x()) || !std::isfinite(uv.y())) return IW_ERR_BAD_ARGUMENT;
    if (m_occt->surface.IsNull()) return IW_ERR_GENERIC;
    try {
        const gp_Pnt p = m_occt->surface->Value(uv.x(), uv.y());
        point.Set(p.X(), p.Y(), p.Z());
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    }
    return IW_SUCCESS;
}
