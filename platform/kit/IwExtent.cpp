/*
 * Grows an axis-aligned box point by point; until the first point or SetMinMax it counts as empty.
 */
#include "IwExtent.h"

#include <algorithm>

void IwExtent3d::Init() {
    m_initialized = false;
    m_min = IwVector3d();
    m_max = IwVector3d();
}

void IwExtent3d::SetMinMax(const IwVector3d& min, const IwVector3d& max) {
    m_min = min;
    m_max = max;
    m_initialized = true;
}

void IwExtent3d::AddPoint3d(const IwVector3d& p) {
    if (!m_initialized) {
        SetMinMax(p, p);
        return;
    }
    m_min.Set(std::min(m_min.x(), p.x()), std::min(m_min.y(), p.y()), std::min(m_min.z(), p.z()));
    m_max.Set(std::max(m_max.x(), p.x()), std::max(m_max.y(), p.y()), std::max(m_max.z(), p.z()));
}

// Two opposite corners suffice to cover the other box; an empty one is skipped, as its corners
// mean nothing.
void IwExtent3d::Add(const IwExtent3d& other) {
    if (!other.m_initialized) return;
    AddPoint3d(other.m_min);
    AddPoint3d(other.m_max);
}
