#pragma once
#include "NullableMember.h"
#include "OVPoint3d.h"
#include "UnknownPTR.h"

namespace Orvant {

// A point value: three coordinates x, y, z.
class Punkt : public NullableMember {
  public:
    Punkt(double x, double y, double z);
    explicit Punkt(const double (&xyz)[3]);
    ~Punkt() override;

    std::int32_t GetTyp() const override;
    Punkt* GetAsPoint(bool probing) override;

    // Coordinate `index` (0 x, 1 y, 2 z); another index throws the platform's index
    // error text (std::string by value).
    double operator[](int index) const;

    // The point as a new platform point object.
    UnknownPTR<OVPoint3d> GetADSP() const;

  private:
    double m_xyz[3];
};

}  // namespace Orvant
