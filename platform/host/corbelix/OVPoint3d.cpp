/*
 * Stores three coordinates as given; GetAsVector puts a new vector with the same numbers into the
 * caller's handle.
 */
#include "OVPoint3d.h"

#include "CorbelixConstants.h"

namespace Orvant {

OVPoint3d::OVPoint3d(double x, double y, double z) noexcept : m_x(x), m_y(y), m_z(z) {}

OVPoint3d::~OVPoint3d() = default;

std::int32_t OVPoint3d::GetTyp() const { return TypeIds::kOVPoint3d; }

void OVPoint3d::GetAsVector(UnknownPTR<OVVector3d>& vector) const { vector = new OVVector3d(m_x, m_y, m_z); }

}  // namespace Orvant
