#pragma once
#include <memory>

#include "IwAObject.h"
#include "IwExtent.h"
#include "IwStatus.h"
#include "IwVector3d.h"

struct IwSurfaceOcct;

// The surface of a B-rep face: the face's underlying surface in world coordinates
// (the face's placement applied, its orientation not), over a finite natural UV
// domain. Made and owned by its IwFace (IwFace::GetSurface).
class IwSurface : public IwAObject {
public:
    // Copies share the (immutable) geometry; attributes are not copied.
    IwSurface(const IwSurface& other);
    IwSurface& operator=(const IwSurface&) = delete;
    ~IwSurface() override;

    // The natural parameter domain [umin, umax] x [vmin, vmax]: the surface's own
    // bounds in every direction where it is bounded (one period in a periodic
    // direction); where the surface is unbounded (a plane, the height of a cylinder
    // or an extrusion) the parameter range of the face it was made for.
    virtual IwExtent2d GetNaturalUVDomain() const;

    // The point at the parameters (uv.x(), uv.y()); uv.z() is ignored. Parameters
    // outside the domain are evaluated on the surface's extension where it has one.
    // IW_ERR_BAD_ARGUMENT for parameters that are not finite, IW_ERR_GENERIC when
    // the surface cannot be evaluated there.
    virtual IwStatus EvaluatePoint(const IwVector3d& uv, IwVector3d& point) const;

private:
    friend class OcctBrepBridge;
    IwSurface(std::unique_ptr<IwSurfaceOcct> occt, const IwExtent2d& domain);

    std::unique_ptr<IwSurfaceOcct> m_occt;
    IwExtent2d m_domain;
};
