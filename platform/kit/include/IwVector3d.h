#pragma once
#include "IwStatus.h"

// A point or a direction in 3D. A default IwVector3d holds the unset value
// (IsInitialized() answers false) until a coordinate is given.
class IwVector3d {
  public:
    IwVector3d();
    IwVector3d(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    bool IsInitialized() const;
    void Set(double x, double y, double z) {
        m_x = x;
        m_y = y;
        m_z = z;
    }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    double& operator[](int i) { return i == 0 ? m_x : (i == 1 ? m_y : m_z); }
    double operator[](int i) const { return i == 0 ? m_x : (i == 1 ? m_y : m_z); }

    IwVector3d operator+(const IwVector3d& v) const { return {m_x + v.m_x, m_y + v.m_y, m_z + v.m_z}; }
    IwVector3d operator-(const IwVector3d& v) const { return {m_x - v.m_x, m_y - v.m_y, m_z - v.m_z}; }
    IwVector3d operator-() const { return {-m_x, -m_y, -m_z}; }
    IwVector3d operator*(double s) const { return {m_x * s, m_y * s, m_z * s}; }
    IwVector3d operator/(double s) const { return {m_x / s, m_y / s, m_z / s}; }
    IwVector3d& operator+=(const IwVector3d& v) {
        m_x += v.m_x;
        m_y += v.m_y;
        m_z += v.m_z;
        return *this;
    }
    IwVector3d& operator-=(const IwVector3d& v) {
        m_x -= v.m_x;
        m_y -= v.m_y;
        m_z -= v.m_z;
        return *this;
    }
    IwVector3d& operator*=(double s) {
        m_x *= s;
        m_y *= s;
        m_z *= s;
        return *this;
    }
    bool operator==(const IwVector3d& v) const { return m_x == v.m_x && m_y == v.m_y && m_z == v.m_z; }
    bool operator!=(const IwVector3d& v) const { return !(*this == v); }

    double Dot(const IwVector3d& v) const { return m_x * v.m_x + m_y * v.m_y + m_z * v.m_z; }
    IwVector3d Cross(const IwVector3d& v) const {
        return {m_y * v.m_z - m_z * v.m_y, m_z * v.m_x - m_x * v.m_z, m_x * v.m_y - m_y * v.m_x};
    }
    double LengthSquared() const { return Dot(*this); }
    double Length() const;
    double DistanceBetween(const IwVector3d& v) const { return (*this - v).Length(); }

    // Scales the vector to unit length. A vector of length 0 (or not finite) stays
    // as it is and the answer is IW_ERR_GENERIC.
    IwStatus Unitize();

    // The angle in [0, pi] between this vector and `v`, in radians. Fails with
    // IW_ERR_GENERIC (angle 0) when either vector has length 0.
    IwStatus AngleBetween(const IwVector3d& v, double& angle) const;

    // The counter-clockwise angle in [0, 2 pi), seen against this vector (the
    // reference normal, right-hand rule), that turns `from` onto `to`. Both are
    // projected into the plane normal to this vector first. Fails with
    // IW_ERR_GENERIC (angle 0) when the normal or a projection has length 0.
    IwStatus CCWAngleBetween(const IwVector3d& from, const IwVector3d& to, double& angle) const;

    // This direction turned by `angle` radians about `axis` through the origin,
    // counter-clockwise by the right-hand rule. `axis` need not be unit; a zero axis
    // leaves the vector unchanged.
    IwVector3d RotateVecAboutAxis(const IwVector3d& axis, double angle) const;

    // This point turned by `angle` radians about the line through `linePoint` along
    // `lineDirection`, counter-clockwise by the right-hand rule.
    IwVector3d RotatePtAboutLine(const IwVector3d& linePoint, const IwVector3d& lineDirection, double angle) const;

  private:
    double m_x;
    double m_y;
    double m_z;
};

inline IwVector3d operator*(double s, const IwVector3d& v) { return v * s; }

// The kit's square root: the square root of `x`, 0 for negative input.
double iw_sqrt(double x);
