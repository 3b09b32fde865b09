#pragma once
#include "IwStatus.h"
#include "IwVector3d.h"

// A closed interval [min, max] of the reals, for example a curve's parameter range.
class IwExtent1d {
  public:
    IwExtent1d() = default;
    IwExtent1d(double min, double max) : m_min(min), m_max(max) {}
    void SetMinMax(double min, double max) {
        m_min = min;
        m_max = max;
    }
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    double GetLength() const { return m_max - m_min; }
    double GetMid() const { return 0.5 * (m_min + m_max); }
    // The value at `fraction` of the interval: min + fraction * (max - min).
    double Evaluate(double fraction) const { return m_min + fraction * (m_max - m_min); }
    bool IsContained(double t, double tolerance = 0.0) const {
        return t >= m_min - tolerance && t <= m_max + tolerance;
    }

  private:
    double m_min = 0.0;
    double m_max = 0.0;
};

// A rectangle [umin, umax] x [vmin, vmax], for example a surface's parameter domain.
class IwExtent2d {
  public:
    IwExtent2d() = default;
    IwExtent2d(const IwExtent1d& u, const IwExtent1d& v) : m_u(u), m_v(v) {}
    const IwExtent1d& GetU() const { return m_u; }
    const IwExtent1d& GetV() const { return m_v; }
    void SetU(const IwExtent1d& u) { m_u = u; }
    void SetV(const IwExtent1d& v) { m_v = v; }
    // The midpoint (u, v, 0).
    IwVector3d GetMid() const { return {m_u.GetMid(), m_v.GetMid(), 0.0}; }

  private:
    IwExtent1d m_u;
    IwExtent1d m_v;
};

// An axis-aligned box. Init() makes it empty; AddPoint3d grows it.
class IwExtent3d {
  public:
    IwExtent3d() { Init(); }
    void Init();
    bool IsInitialized() const { return m_initialized; }
    void SetMinMax(const IwVector3d& min, const IwVector3d& max);
    void AddPoint3d(const IwVector3d& point);
    void AddPoint(const IwVector3d& point) { AddPoint3d(point); }
    void Add(const IwExtent3d& other);
    const IwVector3d& GetMin() const { return m_min; }
    const IwVector3d& GetMax() const { return m_max; }
    // Lengths along the axes; 0 for an empty box.
    double XLength() const { return m_initialized ? m_max.x() - m_min.x() : 0.0; }
    double YLength() const { return m_initialized ? m_max.y() - m_min.y() : 0.0; }
    double ZLength() const { return m_initialized ? m_max.z() - m_min.z() : 0.0; }
    IwVector3d GetMid() const { return (m_min + m_max) * 0.5; }

  private:
    bool m_initialized = false;
    IwVector3d m_min;
    IwVector3d m_max;
};
