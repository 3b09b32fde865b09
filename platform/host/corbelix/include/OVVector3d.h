#pragma once
#include "Unknown.h"

namespace Orvant {

// A direction (three coordinates, not normalised) as a platform object.
class OVVector3d : public Unknown {
  public:
    OVVector3d(double x, double y, double z) noexcept;
    ~OVVector3d() override;

    std::int32_t GetTyp() const override;

    double GetX() const noexcept { return m_x; }
    double GetY() const noexcept { return m_y; }
    double GetZ() const noexcept { return m_z; }

  private:
    double m_x, m_y, m_z;
};

}  // namespace Orvant
