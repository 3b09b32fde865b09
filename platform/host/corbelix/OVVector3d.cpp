/*
 * Stores three components as given, without normalising them, and reports the kOVVector3d type id.
 */
#include "OVVector3d.h"

#include "CorbelixConstants.h"

namespace Orvant {

OVVector3d::OVVector3d(double x, double y, double z) noexcept : m_x(x), m_y(y), m_z(z) {}

OVVector3d::~OVVector3d() = default;

std::int32_t OVVector3d::GetTyp() const { return TypeIds::kOVVector3d; }

}  // namespace Orvant
