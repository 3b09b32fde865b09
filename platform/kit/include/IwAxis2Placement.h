#pragma once
#include "IwStatus.h"
#include "IwVector3d.h"

// A right-handed orthonormal frame {origin, X axis, Y axis, Z axis = X x Y}.
//
// As a transformation it carries local coordinates into world coordinates:
// TransformPoint maps (x, y, z) to origin + x * X + y * Y + z * Z, and
// InvTransformPoint maps world coordinates back. The frame is always orthonormal:
// every way of setting it either orthonormalises the given axes or leaves the frame
// unchanged. A plain value type (not an IwObject).
class IwAxis2Placement {
  public:
    // The canonical frame: origin (0, 0, 0), X (1, 0, 0), Y (0, 1, 0).
    IwAxis2Placement();

    // The frame SetCanonical(origin, xAxis, yAxis) makes; for a bad pair of axes
    // (zero or parallel) the canonical axes at `origin`.
    IwAxis2Placement(const IwVector3d& origin, const IwVector3d& xAxis, const IwVector3d& yAxis);

    // A frame of the plane n . p + d = 0: the origin is the point of the plane
    // nearest the world origin (-d n / |n|^2), Z is n made a unit vector, and X and
    // Y lie in the plane (X is the world axis least aligned with n, projected into
    // the plane). `normal` need not be a unit vector. A zero normal gives the
    // canonical frame.
    IwAxis2Placement(const IwVector3d& normal, double planeConstant);

    // Sets the frame from an origin and two axes: X = xAxis made a unit vector,
    // Y = the part of yAxis normal to X, made a unit vector, Z = X x Y. Answers
    // IW_SUCCESS, or IW_ERR_BAD_ARGUMENT when an axis has no length, the axes are
    // parallel (sine of their angle at most 1e-10) or a coordinate is not finite;
    // the frame is then unchanged.
    IwStatus SetCanonical(const IwVector3d& origin, const IwVector3d& xAxis, const IwVector3d& yAxis);

    // The inverse transformation, as a frame: `inverse` carries world coordinates
    // into this frame's local ones. Always IW_SUCCESS.
    IwStatus Invert(IwAxis2Placement& inverse) const;

    const IwVector3d& GetOrigin() const { return m_origin; }
    const IwVector3d& GetXAxis() const { return m_x; }
    const IwVector3d& GetYAxis() const { return m_y; }
    const IwVector3d& GetZAxis() const { return m_z; }

    // Local (x, y, z) to world: origin + x * X + y * Y + z * Z.
    void TransformPoint(const IwVector3d& local, IwVector3d& world) const;
    // World to local: ((p - origin) . X, (p - origin) . Y, (p - origin) . Z).
    void InvTransformPoint(const IwVector3d& world, IwVector3d& local) const;
    // Local direction to world: x * X + y * Y + z * Z (no origin).
    void TransformVector(const IwVector3d& local, IwVector3d& world) const;

    // Turns the whole frame (origin and axes) by `angle` radians about the line
    // through the world origin along `axis`, counter-clockwise by the right-hand
    // rule. Transforming a curve with the turned canonical frame turns the curve by
    // `angle` about `axis`. IW_ERR_BAD_ARGUMENT (frame unchanged) for a zero axis.
    IwStatus RotateAboutAxis(double angle, const IwVector3d& axis);

  private:
    IwVector3d m_origin;
    IwVector3d m_x;
    IwVector3d m_y;
    IwVector3d m_z;
};
