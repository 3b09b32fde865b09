#pragma once
#include "OVVector3d.h"
#include "Unknown.h"
#include "UnknownPTR.h"

namespace Orvant {

// A point (three coordinates) as a platform object.
class OVPoint3d : public Unknown {
  public:
    OVPoint3d(double x, double y, double z) noexcept;
    ~OVPoint3d() override;

    std::int32_t GetTyp() const override;

    double GetX() const noexcept { return m_x; }
    double GetY() const noexcept { return m_y; }
    double GetZ() const noexcept { return m_z; }

    // The point's coordinates as a new vector: `vector` lets go of what it held and
    // holds the new OVVector3d.
    void GetAsVector(UnknownPTR<OVVector3d>& vector) const;

  private:
    double m_x, m_y, m_z;
};

}  // namespace Orvant
