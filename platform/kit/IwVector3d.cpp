/*
 * Lengths, angles and rotations of 3D vectors. A default vector holds the lowest double in its
 * three coordinates, which is how IsInitialized knows it was never set. The signed angle and the
 * rotations depend on Unitize to normalise a copy of the axis.
 */
#include "IwVector3d.h"

#include <cmath>
#include <limits>

#include "IwConstants.h"

namespace {
// Marker of a coordinate that was never set.
constexpr double kUnset = std::numeric_limits<double>::lowest();
}  // namespace

IwVector3d::IwVector3d() : m_x(kUnset), m_y(kUnset), m_z(kUnset) {}

bool IwVector3d::IsInitialized() const { return !(m_x == kUnset && m_y == kUnset && m_z == kUnset); }

double IwVector3d::Length() const { return std::sqrt(LengthSquared()); }

IwStatus IwVector3d::Unitize() {
    const double length = Length();
    // An unset vector is refused here too, since its squared coordinates overflow to infinity.
    if (!(length > 0.0) || !std::isfinite(length)) return IW_ERR_GENERIC;
    m_x /= length;
    m_y /= length;
    m_z /= length;
    return IW_SUCCESS;
}

IwStatus IwVector3d::AngleBetween(const IwVector3d& v, double& angle) const {
    angle = 0.0;
    const double a = Length();
    const double b = v.Length();
    if (!(a > 0.0) || !(b > 0.0)) return IW_ERR_GENERIC;
    // atan2 of |a x b| and a . b is accurate near 0 and pi, unlike acos.
    angle = std::atan2(Cross(v).Length(), Dot(v));
    return IW_SUCCESS;
}

IwStatus IwVector3d::CCWAngleBetween(const IwVector3d& from, const IwVector3d& to, double& angle) const {
    angle = 0.0;
    IwVector3d n = *this;
    if (n.Unitize() != IW_SUCCESS) return IW_ERR_GENERIC;
    // Removing the parts along the axis leaves both vectors in the plane across it. About z, x to
    // y gives pi/2, while y to x gives -pi/2, which becomes 3 pi/2.
    const IwVector3d a = from - n * n.Dot(from);
    const IwVector3d b = to - n * n.Dot(to);
    if (!(a.Length() > 0.0) || !(b.Length() > 0.0)) return IW_ERR_GENERIC;
    double t = std::atan2(n.Dot(a.Cross(b)), a.Dot(b));
    if (t < 0.0) t += IW_TWO_PI;
    // A tiny negative angle plus 2 pi can round to 2 pi itself; 0 keeps the result below a full
    // turn.
    if (t >= IW_TWO_PI) t = 0.0;
    angle = t;
    return IW_SUCCESS;
}

IwVector3d IwVector3d::RotateVecAboutAxis(const IwVector3d& axis, double angle) const {
    IwVector3d k = axis;
    if (k.Unitize() != IW_SUCCESS) return *this;
    // Rodrigues' formula.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return (*this) * c + k.Cross(*this) * s + k * (k.Dot(*this) * (1.0 - c));
}

IwVector3d IwVector3d::RotatePtAboutLine(const IwVector3d& linePoint, const IwVector3d& lineDirection,
                                         double angle) const {
    // The rotation is about an axis through zero, so the point is shifted by `linePoint` and back.
    return linePoint + (*this - linePoint).RotateVecAboutAxis(lineDirection, angle);
}

double iw_sqrt(double x) { return x > 0.0 ? std::sqrt(x) : 0.0; }
