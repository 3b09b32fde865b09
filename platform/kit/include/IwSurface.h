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

    // The unit normal (dS/du x dS/dv, the surface's own orientation: the face's is not
    // applied) at the parameters (uv.x(), uv.y()). At a knot line of a spline surface
    // fromLeftU / fromLeftV non-zero take the derivatives of the patch below the knot
    // in u / v, 0 the one above; elsewhere they change nothing. IW_ERR_BAD_ARGUMENT for
    // parameters that are not finite; IW_ERR_GENERIC, with `normal` (0, 0, 0), where
    // the normal is not defined (a pole, a degenerate patch) or the surface cannot be
    // evaluated.
    virtual IwStatus EvaluateNormal(const IwVector3d& uv, int fromLeftU, int fromLeftV, IwVector3d& normal) const;

    // True when the surface is a plane, or lies in one within `tolerance` (a length,
    // >= 0) over its natural domain. `point` and `normal`, when given and the answer
    // is true, receive a point of that plane and its unit normal (the surface's
    // orientation).
    virtual bool IsPlanar(double tolerance, IwVector3d* point = nullptr, IwVector3d* normal = nullptr) const;

    // The area of the surface over `domain` (a rectangle of parameters, which may
    // reach past the natural domain where the surface extends), integrated to the
    // relative accuracy `tolerance` (> 0; for example 1e-4). A domain of zero width
    // has area 0. IW_ERR_BAD_ARGUMENT for a domain that is not finite or whose min
    // exceeds its max, or a tolerance that is not positive; IW_ERR_GENERIC when the
    // surface cannot be integrated over it (parameters outside a bounded surface).
    virtual IwStatus Area(const IwExtent2d& domain, double tolerance, double& area) const;

  protected:
    // A surface over `occt` with `domain`; `context`, when not null, is recorded as
    // the surface's context (normally the context of the allocation is).
    IwSurface(std::unique_ptr<IwSurfaceOcct> occt, const IwExtent2d& domain, IwContext* context = nullptr);

  private:
    friend class OcctBrepBridge;

    std::unique_ptr<IwSurfaceOcct> m_occt;
    IwExtent2d m_domain;
};
