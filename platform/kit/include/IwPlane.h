#pragma once
#include "IwSurface.h"

// An unbounded plane through a point with a normal, as a kit surface. Its UV
// parameters are coordinates along two orthonormal directions X and Y of the plane
// (X x Y is the unit normal), measured from the point: the point at (u, v) is
// origin + u X + v Y. The natural UV domain is [-3.4028234663852885e36,
// +3.4028234663852885e36] in both directions (unbounded for any model).
class IwPlane : public IwSurface {
  public:
    // The plane through `origin` with `normal` (any length but zero). A normal of
    // no length or coordinates that are not finite make a plane without geometry:
    // every operation on it fails. `context`, when not null, is recorded as the
    // plane's context (normally the context of the allocation is).
    IwPlane(const IwVector3d& origin, const IwVector3d& normal, IwContext* context = nullptr);
    IwPlane(const IwPlane& other) = default;
    IwPlane& operator=(const IwPlane&) = delete;
    ~IwPlane() override = default;

    // The parameters (u, v, 0) of the point of the plane nearest `point` (its
    // orthogonal projection), clamped into the natural UV domain. IW_ERR_BAD_ARGUMENT
    // for a point that is not finite or a plane without geometry; `uv` is then
    // unchanged.
    IwStatus ProjectPointToUVDomain(const IwVector3d& point, IwVector3d& uv) const;

  private:
    bool m_valid = false;
    IwVector3d m_origin;
    IwVector3d m_xAxis;
    IwVector3d m_yAxis;
};
