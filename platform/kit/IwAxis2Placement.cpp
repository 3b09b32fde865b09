#include "IwAxis2Placement.h"

#include <algorithm>
#include <cmath>

#include "KitTolerances.h"

namespace {

bool IsFinite(const IwVector3d& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// `v` made a unit vector; false (v unchanged) when it has no usable length. Scales
// by the largest component first so that tiny and huge vectors do not under- or
// overflow when squared.
bool Normalised(IwVector3d& v) {
    const double m = std::max(std::fabs(v.x()), std::max(std::fabs(v.y()), std::fabs(v.z())));
    if (!(m > kit::kZeroVectorLength) || !std::isfinite(m)) return false;
    IwVector3d s = v / m;
    const double length = s.Length();
    v = s / length;
    return true;
}

}  // namespace

IwAxis2Placement::IwAxis2Placement()
    : m_origin(0.0, 0.0, 0.0), m_x(1.0, 0.0, 0.0), m_y(0.0, 1.0, 0.0), m_z(0.0, 0.0, 1.0) {}

IwAxis2Placement::IwAxis2Placement(const IwVector3d& origin, const IwVector3d& xAxis, const IwVector3d& yAxis)
    : IwAxis2Placement() {
    if (SetCanonical(origin, xAxis, yAxis) != IW_SUCCESS && IsFinite(origin)) m_origin = origin;
}

IwAxis2Placement::IwAxis2Placement(const IwVector3d& normal, double planeConstant) : IwAxis2Placement() {
    IwVector3d z = normal;
    if (!IsFinite(z) || !std::isfinite(planeConstant) || !Normalised(z)) return;
    // With n = |n| z the plane is z . p + d / |n| = 0; its point nearest the world
    // origin is -(d / |n|) z.
    const double nLength = normal.Length();
    const double distance = planeConstant / nLength;
    // The world axis least aligned with the normal, projected into the plane.
    IwVector3d helper(1.0, 0.0, 0.0);
    if (std::fabs(z.y()) < std::fabs(z.x()) && std::fabs(z.y()) <= std::fabs(z.z()))
        helper = IwVector3d(0.0, 1.0, 0.0);
    else if (std::fabs(z.z()) < std::fabs(z.x()) && std::fabs(z.z()) < std::fabs(z.y()))
        helper = IwVector3d(0.0, 0.0, 1.0);
    IwVector3d x = helper - z * z.Dot(helper);
    Normalised(x);
    m_origin = z * (-distance);
    m_x = x;
    m_z = z;
    m_y = z.Cross(x);
}

IwStatus IwAxis2Placement::SetCanonical(const IwVector3d& origin, const IwVector3d& xAxis, const IwVector3d& yAxis) {
    if (!IsFinite(origin) || !IsFinite(xAxis) || !IsFinite(yAxis)) return IW_ERR_BAD_ARGUMENT;
    IwVector3d x = xAxis;
    IwVector3d y = yAxis;
    if (!Normalised(x) || !Normalised(y)) return IW_ERR_BAD_ARGUMENT;
    if (x.Cross(y).Length() <= kit::kParallelAxesSine) return IW_ERR_BAD_ARGUMENT;
    y = y - x * x.Dot(y);
    if (!Normalised(y)) return IW_ERR_BAD_ARGUMENT;
    m_origin = origin;
    m_x = x;
    m_y = y;
    m_z = x.Cross(y);
    return IW_SUCCESS;
}

IwStatus IwAxis2Placement::Invert(IwAxis2Placement& inverse) const {
    // The rotation's transpose: its columns are the rows of [X Y Z].
    IwAxis2Placement result;
    result.m_x = IwVector3d(m_x.x(), m_y.x(), m_z.x());
    result.m_y = IwVector3d(m_x.y(), m_y.y(), m_z.y());
    result.m_z = IwVector3d(m_x.z(), m_y.z(), m_z.z());
    result.m_origin = IwVector3d(-m_origin.Dot(m_x), -m_origin.Dot(m_y), -m_origin.Dot(m_z));
    inverse = result;
    return IW_SUCCESS;
}

void IwAxis2Placement::TransformPoint(const IwVector3d& local, IwVector3d& world) const {
    world = m_origin + m_x * local.x() + m_y * local.y() + m_z * local.z();
}

void IwAxis2Placement::InvTransformPoint(const IwVector3d& world, IwVector3d& local) const {
    const IwVector3d d = world - m_origin;
    local = IwVector3d(d.Dot(m_x), d.Dot(m_y), d.Dot(m_z));
}

void IwAxis2Placement::TransformVector(const IwVector3d& local, IwVector3d& world) const {
    world = m_x * local.x() + m_y * local.y() + m_z * local.z();
}

IwStatus IwAxis2Placement::RotateAboutAxis(double angle, const IwVector3d& axis) {
    IwVector3d k = axis;
    if (!IsFinite(k) || !std::isfinite(angle) || !Normalised(k)) return IW_ERR_BAD_ARGUMENT;
    m_origin = m_origin.RotateVecAboutAxis(k, angle);
    IwVector3d x = m_x.RotateVecAboutAxis(k, angle);
    IwVector3d y = m_y.RotateVecAboutAxis(k, angle);
    // Re-orthonormalise so that repeated turns do not drift.
    Normalised(x);
    y = y - x * x.Dot(y);
    Normalised(y);
    m_x = x;
    m_y = y;
    m_z = x.Cross(y);
    return IW_SUCCESS;
}
