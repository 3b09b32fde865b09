/*
 * Holds a script point's coordinates by value, read singly by checked index or together as an
 * OVPoint3d.
 */
#include "Punkt.h"

#include <string>

#include "CorbelixConstants.h"
#include "TextFormat.h"
#include "Translate.h"

namespace Orvant {

Punkt::Punkt(double x, double y, double z) : NullableMember(""), m_xyz{x, y, z} {}

Punkt::Punkt(const double (&xyz)[3]) : Punkt(xyz[0], xyz[1], xyz[2]) {}

Punkt::~Punkt() = default;

std::int32_t Punkt::GetTyp() const { return TypeIds::kPoint; }

Punkt* Punkt::GetAsPoint(bool) { return this; }

double Punkt::operator[](int index) const {
    if (index < 0 || index >= kCoordinateCount)
        throw Detail::Substitute(_Tr("Point coordinate %1 does not exist"), {std::to_string(index)});
    return m_xyz[index];
}

// Each call makes a new object, so handles from two calls refer to different points with equal
// coordinates.
UnknownPTR<OVPoint3d> Punkt::GetADSP() const {
    return UnknownPTR<OVPoint3d>(new OVPoint3d(m_xyz[0], m_xyz[1], m_xyz[2]));
}

}  // namespace Orvant
